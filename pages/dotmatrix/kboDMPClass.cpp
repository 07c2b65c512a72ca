// The dot-matrix line and printer command, what the dot-matrix classes
// share, and their registration.
#include "pages/dotmatrix/kboDMPClass.h"

#include <array>
#include <string>

#include "model/bases/kboRegistries.h"
#include "model/util/kboRes.h"
#include "pages/dotmatrix/kboDMPCells.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/values/kboSysUtils.h"
#include "platform/values/kboUtf8.h"

using kbo::dmp::RoundToCells;
using kbo::dmp::TruncToCells;

namespace kbo::dmp {

// The font's whole style set is replaced, so a style it had before is dropped unless the printer
// set asks for it. Wide, condensed and the other printer styles have no counterpart here and leave
// the screen font as it is.
void SetScreenFont(TFont* font, TkboDMPFontStyles styles) {
  TFontStyles screen;
  if (styles.Contains(fsxBold)) screen.Include(fsBold);
  if (styles.Contains(fsxItalic)) screen.Include(fsItalic);
  if (styles.Contains(fsxUnderline)) screen.Include(fsUnderline);
  font->SetName(QStringLiteral("Courier New"));
  font->SetSize(12);
  font->SetStyle(screen);
}

// Only the direct parent counts: an object inside another container on the page gets null here and
// keeps its own set.
const TkboDMPPage* ParentDMPPage(const TkboComponent* component) {
  return kbo::As<TkboDMPPage>(component->Parent());
}

}  // namespace kbo::dmp

// ---- Line -------------------------------------------------------------

KBO_CLASS_INFO(TkboDMPLineView, c) {
  using L = TkboDMPLineView;
  // A line that follows its parent leaves the attribute out, since SetParentFont(true) takes the
  // set from the page again.
  c.prop("FontStyle", &L::FontStyle, &L::SetFontStyle)
      .stored(&L::IsFontStyleStored)
      .type("TkboDMPFontStyles");
  c.publish("ParentFont");
}

QString TkboDMPLineView::GetDescription() const { return kboResources().Get(QStringLiteral("obDMPLine")); }

// The new set survives the second step because SetParentFont(false) returns before it would copy
// the page's set.
void TkboDMPLineView::SetFontStyle(TkboDMPFontStyles value) {
  FFontStyle = value;
  SetParentFont(false);
}

// The set is a copy, not a link: after a change the page calls this again for the objects that
// follow it. Without a dot-matrix page as parent the old set stays.
void TkboDMPLineView::SetParentFont(bool value) {
  TkboCustomLineView::SetParentFont(value);
  if (!value) return;
  if (const TkboDMPPage* page = kbo::dmp::ParentDMPPage(this)) FFontStyle = page->FontStyle();
}

QByteArray TkboDMPLineView::Diff(TkboComponent* reference) {
  return TkboCustomLineView::Diff(reference) + kbo::dmp::DiffEntries(*this, reference, {});
}

// Lines run through the middle of their cells: half a cell beyond the edge
// of the cell the value falls in.
void TkboDMPLineView::SetLeft(double value) {
  // Half a cell moves the line from a cell's edge to its middle. Counted in cells, 2.7 gives 2 +
  // 0.5 = 2.5, a right-aligned 2.7 gives 3 - 0.5 = 2.5, and -1.3 gives -1 - 0.5 = -1.5.
  const double half = kb1CharX / 2;
  double left;
  if (value < 0)
    left = TruncToCells(value, kb1CharX) - half;
  else if (Align() == baRight)
    left = RoundToCells(value, kb1CharX) - half;
  else
    left = TruncToCells(value, kb1CharX) + half;
  TkboCustomLineView::SetLeft(left);
}

// Counted in rows, 2.7 is cut to 2 and becomes 2.5, the middle of the third row.
void TkboDMPLineView::SetTop(double value) {
  TkboCustomLineView::SetTop(TruncToCells(value, kb1CharY) + kb1CharY / 2);
}

// A width that comes from alignment is cut down, so 10.6 cells become 10 and the line stays within
// the space it was given; otherwise they become 11.
void TkboDMPLineView::SetWidth(double value) {
  TkboCustomLineView::SetWidth(Align() == baWidth ? TruncToCells(value, kb1CharX)
                                                  : RoundToCells(value, kb1CharX));
}

// ---- Command ----------------------------------------------------------

KBO_CLASS_INFO(TkboDMPCommand, c) {
  c.prop("Command", &TkboDMPCommand::Command, &TkboDMPCommand::SetCommand);
}

QString TkboDMPCommand::GetDescription() const { return kboResources().Get(QStringLiteral("obDMPCmd")); }

void TkboDMPCommand::SetLeft(double value) { TkboView::SetLeft(RoundToCells(value, kb1CharX)); }

void TkboDMPCommand::SetTop(double value) { TkboView::SetTop(RoundToCells(value, kb1CharY)); }

// For "#27#64" the first code runs from index 1 to the "#" at index 3 and gives 27, the second
// ends with the text and gives 64. "1B40" gives the same two bytes from its hexadecimal pairs.
QByteArray TkboDMPCommand::GetCommandBytes() const {
  const std::u32string chars = kboToCodePoints(FCommand);
  const auto text = [&](size_t from, size_t count) { return kboFromCodePoints(chars.substr(from, count)); };
  QByteArray bytes;
  // An empty command sends nothing.
  if (chars.empty()) return bytes;
  if (chars[0] == U'#') {
    // Decimal codes, each after its "#".
    size_t start = 1;
    // The loop goes one step past the last character, so that the end of the text closes the last
    // code as a "#" would.
    for (size_t i = 1; i <= chars.size(); ++i) {
      if (i < chars.size() && chars[i] != U'#') continue;
      // Only the low byte is sent: 300 becomes 44.
      bytes.append(char(StrToInt(text(start, i - start)) & 0xFF));
      start = i + 1;
    }
    return bytes;
  }
  // Pairs of hexadecimal digits; a last single one is left out.
  for (size_t i = 0; i + 1 < chars.size(); i += 2)
    bytes.append(char(StrToInt(QLatin1Char('$') + text(i, 2)) & 0xFF));
  return bytes;
}

// ---- Registration -----------------------------------------------------

namespace kbo {

namespace {
// The objects with their images in the designer's object image list.
struct TDMPObject {
  const ClassInfo& Class;
  int ImageIndex;
};

// The table is built on the first call rather than during static initialization, and both start-up
// and shut-down walk this same table.
const std::array<TDMPObject, 3>& DMPObjects() {
  static const std::array<TDMPObject, 3> objects{{{TkboDMPMemoView::StaticClassInfo(), 2},
                                                  {TkboDMPLineView::StaticClassInfo(), 5},
                                                  {TkboDMPCommand::StaticClassInfo(), 21}}};
  return objects;
}
}  // namespace

// The page is registered by class alone, while the objects also get their image index and the
// ctDMP category.
void InitDMPClass() {
  RegisterClass(TkboDMPPage::StaticClassInfo());
  for (const TDMPObject& o : DMPObjects())
    kboObjects().RegisterObject(&o.Class, nullptr, QString(), QString(), 0, o.ImageIndex, {ctDMP});
}

void DoneDMPClass() {
  for (const TDMPObject& o : DMPObjects()) kboObjects().Unregister(&o.Class);
  UnRegisterClass(TkboDMPPage::StaticClassInfo());
}

}  // namespace kbo
