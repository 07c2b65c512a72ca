// What the dot-matrix classes share: the screen font of a set of printer
// font styles, their difference entries and the snapping of a value to
// character cells.
#pragma once

#include <cstdint>
#include <initializer_list>

#include <QByteArray>

#include "model/kernel/kboDiffText.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "platform/graphics/kboUnits.h"
#include "platform/values/kboMath.h"

namespace kbo::dmp {

// "Courier New" 12 with bold, italic and underline of the set.
void SetScreenFont(TFont* font, TkboDMPFontStyles styles);

// The set of the dot-matrix page that is Component's parent, if it is one.
const TkboDMPPage* ParentDMPPage(const TkboComponent* component);

// The entries Names of Obj's difference text against Reference (all of
// them against an object of another class), with FontStyle first when Obj
// keeps a set of its own: one that follows its parent takes the parent's.
template <class T>
QByteArray DiffEntries(const T& obj, TkboComponent* reference, std::initializer_list<const char*> names) {
  kbo::TkboDiffText diff(obj, kbo::As<T>(reference));
  if (!obj.ParentFont()) diff.Add("FontStyle");
  diff.Add(names);
  return diff.Text();
}

// Value in whole cells of Cell, the count of cells rounded (halves to even)
// or cut towards zero.
inline double RoundToCells(double value, double cell) { return double(Round(value / cell)) * cell; }
inline double TruncToCells(double value, double cell) { return double(Trunc(value / cell)) * cell; }

}  // namespace kbo::dmp
