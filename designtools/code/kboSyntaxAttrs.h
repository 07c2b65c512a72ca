// The highlighting classes of the code editor's characters: the lexer set up
// for a language, and the cache of classes that grows lazily from the top of
// the text to the last line painted. The cache keeps one class per character
// (code point), not per UTF-8 byte, so that a column reads its class
// directly whatever the characters before it.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include "script/lexer/zq_iparser.h"

class TkboSyntaxModel;

enum TCharAttr : uint8_t { caNo, caText, caBlock, caComment, caKeyword, caString, caNumber };

// A set of TCharAttr, bit 1 << ordinal each.
using TCharAttributes = uint8_t;
constexpr TCharAttributes CharAttrBit(TCharAttr attr) { return TCharAttributes(1u << attr); }

class TkboSyntaxAttrs {
 public:
  explicit TkboSyntaxAttrs(const TkboSyntaxModel& model);

  const QString& Syntax() const { return FSyntax; }
  // Keywords and lexer settings of the language (or the built-in SQL list);
  // an unknown name leaves plain text without keywords. Drops the cache.
  void SetSyntax(const QString& name);

  // Drops the entries from the line before Line (1-based) on.
  void InvalidateAttrs(int line);
  // Computes the classes up to the 0-based line UpTo when they are missing.
  void UpdateAttrs(int upTo);
  // The class set of the character at 1-based Column and Line, with caBlock
  // while it is selected; caText beyond the computed part. A tab has no class.
  TCharAttributes GetCharAttrs(int column, int line) const;
  // True while the cache is rebuilt: painting skips.
  bool Busy() const { return FBusy; }
  int CachedLines() const { return int(FAttrs.size()); }
  const TzqParser& Lexer() const { return FLexer; }

 private:
  void LoadGrammar(const QString& name);
  void LoadSQL();
  // Fills the placeholders of A (bytes of 32 and above) by lexing Text from
  // the last plain-text run on.
  void Classify(const QByteArray& text, QByteArray& a);

  const TkboSyntaxModel& FModel;
  TzqParser FLexer;
  QString FSyntax;
  // One entry a line: one TCharAttr a character (tabs keep their code).
  std::vector<QByteArray> FAttrs;
  bool FBusy = false;
};
