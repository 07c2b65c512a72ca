// The editors of colours, fonts, font names and character sets, and cursors,
// with the colour and font dialogs (run through the dialog service).
#include <QColorDialog>
#include <QFontDatabase>

#include "model/propedit/kboPropertyEditors.h"
#include "platform/graphics/kboCanvas.h"
#include "platform/graphics/kboCharsets.h"
#include "platform/graphics/kboFont.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/ui/kboCommonDialogs.h"
#include "platform/ui/kboCursorIdents.h"
#include "platform/ui/kboDialogs.h"

KBO_CLASS_INFO(TkboColorProperty, c) {}
KBO_CLASS_INFO(TkboFontProperty, c) {}
KBO_CLASS_INFO(TkboFontNameProperty, c) {}
KBO_CLASS_INFO(TkboFontCharsetProperty, c) {}
KBO_CLASS_INFO(TkboCursorProperty, c) {}

namespace {

// A sample rectangle filled with a colour, outlined in the canvas's pen; the
// brush is the list's again afterwards.
void DrawSwatch(TCanvas& canvas, const TRect& swatch, TColor color) {
  // The fill is changed on the canvas the rows share, so the old colour is read before it is
  // replaced.
  const TColor brush = canvas.Brush()->Color();
  canvas.Brush()->SetColor(color);
  canvas.Rectangle(swatch);
  canvas.Brush()->SetColor(brush);
}

// A name of the editor's table sets its value; other text is a number.
template <class T, class Lookup>
void SetNamedOrNumber(TkboIntegerProperty& editor, const QString& text, Lookup identToValue) {
  // The table is asked first, so a name wins over a number. The fallback names its class because a
  // virtual call would land in the override that called this and recurse without end.
  T value{};
  if (identToValue(text, value))
    editor.SetOrdValue(value);
  else
    editor.TkboIntegerProperty::SetValue(text);
}

}  // namespace

// ---- Colours ------------------------------------------------------------

QString TkboColorProperty::GetValue() const { return ColorToString(TColor(GetOrdValue())); }

// The inherited call empties the list; without it each refill would add the names again. This
// editor doesn't ask for sorting, so they keep their table's order.
void TkboColorProperty::GetValues() {
  TkboPropertyEditor::GetValues();
  for (int i = 0; i < ColorNameCount(); ++i) AddValue(ColorNameAt(i));
}

void TkboColorProperty::SetValue(const QString& value) { SetOrdValue(StringToColor(value)); }

bool TkboColorProperty::Edit() {
  // ColorToRGB resolves a system colour first, since a QColor holds no symbolic values. A cancel
  // returns before anything is written.
  QColorDialog dialog(ToQColor(ColorToRGB(TColor(GetOrdValue()))), kboDialogParent());
  if (Dialogs().ShowModal(dialog) != mrOk) return false;
  SetOrdValue(FromQColor(dialog.currentColor()));
  return true;
}

// The inherited call comes first: its fill would cover the swatch, and it sets the grey pen that
// outlines it. In a row 20 high the swatch is a square of 16, from Left + 2 to Left + 18; with an
// item height of 20 the text starts at Left + 24.
void TkboColorProperty::DrawListItem(TCanvas& canvas, int index, const TRect& rect) {
  TkboPropertyEditor::DrawListItem(canvas, index, rect);
  const int height = rect.Height();
  DrawSwatch(canvas, TRect(rect.Left + 2, rect.Top + 2, rect.Left + height - 2, rect.Bottom - 2),
             StringToColor(Values()[index]));
}

void TkboColorProperty::DrawValue(TCanvas& canvas, const TRect& rect) {
  TkboPropertyEditor::DrawValue(canvas, rect);
  const int height = rect.Height();
  // A row 20 high gives a square of 15, from Left to Left + 15 and from Top + 1 to Top + 16.
  DrawSwatch(canvas, TRect(rect.Left, rect.Top + 1, rect.Left + height - 5, rect.Bottom - 4),
             TColor(GetOrdValue()));
}

// ---- Fonts --------------------------------------------------------------

bool TkboFontProperty::Edit() {
  auto* current = kbo::As<TFont>(GetObjValue());
  if (!current) return false;
  // The dialog's font keeps what it does not show (the character set).
  TFontDialog dialog(nullptr);
  dialog.SetFont(current);
  if (!dialog.Execute()) return false;
  SetObjValue(dialog.Font());
  return true;
}

void TkboFontNameProperty::GetValues() {
  TkboPropertyEditor::GetValues();
  for (const QString& family : QFontDatabase::families()) AddValue(family);
}

// A value without a name shows as its number, a form SetValue reads as well.
QString TkboFontCharsetProperty::GetValue() const {
  QString ident;
  return CharsetToIdent(int(GetOrdValue()), ident) ? ident : IntToStr(GetOrdValue());
}

void TkboFontCharsetProperty::GetValues() {
  TkboPropertyEditor::GetValues();
  for (const QString& ident : kboCharsetIdents()) AddValue(ident);
}

void TkboFontCharsetProperty::SetValue(const QString& value) {
  SetNamedOrNumber<int>(*this, value, IdentToCharset);
}

// ---- Cursors ------------------------------------------------------------

QString TkboCursorProperty::GetValue() const { return CursorToString(TCursor(GetOrdValue())); }

// Sorted, unlike the colours, so Edit steps through the names in sorted order.
void TkboCursorProperty::GetValues() {
  TkboPropertyEditor::GetValues();
  for (const QString& ident : kboCursorIdents()) AddValue(ident);
}

void TkboCursorProperty::SetValue(const QString& value) {
  SetNamedOrNumber<TCursor>(*this, value, IdentToCursor);
}
