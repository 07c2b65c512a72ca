// Difference texts: the attribute runs ' Prefix.Name="value"' (' Name="value"'
// without a prefix) with which prepared pages store how an object differs
// from its reference object. The entries come from the class descriptor:
// what a property holds, how its value is written (integers, colours,
// ordinals and sets in decimal, Booleans "1" and "0", floating-point values
// with 15 digits, texts escaped for XML) and how two values compare. A class
// lists the properties it writes, or writes all it publishes, and adds by
// hand the few entries that are no property.
#pragma once

#include <QByteArray>
#include <initializer_list>
#include <vector>

#include "platform/graphics/kboFont.h"

class TObject;

namespace kbo {

struct PropInfo;
class ClassInfo;

// How floating-point values compare: more than 0.0001 apart (kboFloatDiff),
// or any difference at all.
enum class TkboFloatCompare { Tolerant, Exact };

class TkboDiffText {
 public:
  // Obj's values are compared with Ref's, an object of Obj's class (or one
  // with properties of the same names); without Ref every value is written.
  TkboDiffText(const TObject& obj, const TObject* ref, QByteArrayView prefix = {},
               TkboFloatCompare floats = TkboFloatCompare::Tolerant);

  // The property Name when it differs from Ref's, or always when Always is
  // set; written under Attr when one is given. Answers whether it wrote.
  bool Add(const char* name, const char* attr = nullptr, bool always = false);
  // The property Name compared with the property of that name of Other
  // instead of Ref's; written when Other is null.
  bool AddAgainst(const char* name, const TObject* other);
  // Each of the properties in this order.
  void Add(std::initializer_list<const char*> names);
  // Every published property of an ordinal, floating-point, text or variant
  // kind, in declared order; owned objects and events are left to the class.
  void AddPublished();
  // Entries the descriptor can't describe, written by the class itself:
  // ready text, or one entry under this text's prefix.
  void Append(const QByteArray& text) { FText += text; }
  void AppendEntry(const char* name, const QByteArray& value);

  // Whether the entry of that property was written.
  bool Wrote(const char* name) const;
  const QByteArray& Text() const { return FText; }

 private:
  bool Write(const PropInfo& prop, const char* attr, const TObject* other, bool always);

  const TObject& FObj;
  const ClassInfo& FClass;
  const TObject* FRef;
  // The object last compared with, and whether it shares Obj's class.
  const TObject* FOther = nullptr;
  bool FOtherShares = false;
  QByteArrayView FPrefix;  // the caller's, which outlives this text
  TkboFloatCompare FFloats;
  QByteArray FText;
  std::vector<const PropInfo*> FWritten;
};

// One entry: ' Prefix.Name="value"', or ' Name="value"' for an empty prefix.
void AppendDiff(QByteArray& out, QByteArrayView prefix, const char* name, const QByteArray& value);

// Font.Style of difference texts: bold 1, italic 2, underline 4, strike-out 8,
// where the style set itself has strike-out 4 and underline 8.
inline int DiffFontStyle(TFontStyles style) {
  return (style.Contains(fsBold) ? 1 : 0) | (style.Contains(fsItalic) ? 2 : 0) |
         (style.Contains(fsUnderline) ? 4 : 0) | (style.Contains(fsStrikeOut) ? 8 : 0);
}
inline TFontStyles FontStyleFromDiff(int64_t bits) {
  TFontStyles style;
  if (bits & 1) style.Include(fsBold);
  if (bits & 2) style.Include(fsItalic);
  if (bits & 4) style.Include(fsUnderline);
  if (bits & 8) style.Include(fsStrikeOut);
  return style;
}

}  // namespace kbo
