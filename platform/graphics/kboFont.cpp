/*
 * Holds a font and reports its changes. The setters compare first and call Changed only on a real
 * difference; Changed fires OnChange or, between BeginUpdate and EndUpdate, notes that a call is
 * due. Height in pixels is what is stored, and the size in points is derived from it through
 * FPixelsPerInch, so code that changes the resolution decides which of the two survives.
 */
#include "platform/graphics/kboFont.h"

#include <QFontInfo>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboScopeGuard.h"

namespace {
// Size and height convert as the runtime does: A * B / C rounded, halves away
// from zero. A size out of all reason (from a broken file) stops at the ends
// of the int range, which the callers can still negate.
int ScaleRounded(int a, int b, int c) {
  // Doubles keep the product from overflowing int. Height -13 at 96 gives -13 * 72 / 96 = -9.75,
  // rounded to -10, so Size answers 10.
  const double v = double(a) * b / c;
  constexpr double limit = std::numeric_limits<int>::max();
  return int(std::clamp(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5), -limit, limit));
}
}  // namespace

KBO_CLASS_INFO(TFont, c) {
  c.prop("Charset", &TFont::Charset, &TFont::SetCharset).def(DEFAULT_CHARSET);
  c.prop("Color", &TFont::Color, &TFont::SetColor).type("TColor");
  c.prop("Height", &TFont::Height, &TFont::SetHeight).stored(false);
  c.prop("Name", &TFont::Name, &TFont::SetName).nodefault();
  c.prop("Pitch", &TFont::Pitch, &TFont::SetPitch).def(fpDefault);
  c.prop("Size", &TFont::Size, &TFont::SetSize);
  c.prop("Style", &TFont::Style, &TFont::SetStyle).def(TFontStyles{}).type("TFontStyles");
}

void TFont::SetName(const QString& value) {
  if (FName == value) return;
  FName = value;
  Changed();
}

int TFont::Size() const { return -ScaleRounded(FHeight, 72, FPixelsPerInch); }

void TFont::SetSize(int value) { SetHeight(-ScaleRounded(value, FPixelsPerInch, 72)); }

void TFont::SetHeight(int value) {
  if (FHeight == value) return;
  FHeight = value;
  Changed();
}

void TFont::SetOrientation(int value) {
  if (FOrientation == value) return;
  FOrientation = value;
  Changed();
}

void TFont::SetColor(TColor value) {
  if (FColor == value) return;
  FColor = value;
  Changed();
}

void TFont::SetStyle(TFontStyles value) {
  if (FStyle == value) return;
  FStyle = value;
  Changed();
}

void TFont::SetCharset(int value) {
  if (FCharset == value) return;
  FCharset = value;
  Changed();
}

void TFont::SetPitch(TFontPitch value) {
  if (FPitch == value) return;
  FPitch = value;
  Changed();
}

void TFont::BindToDevice(int dpi) {
  // Zero or less unbinds: FPixelsPerInch stays as it was, and SetPixelsPerInch takes effect again.
  FDevicePixelsPerInch = std::max(0, dpi);
  if (dpi <= 0 || FPixelsPerInch == dpi) return;
  // Size divides by FPixelsPerInch, so it is read before that changes: 10 points, -13 at 96,
  // become -83 at 600.
  const int size = Size();
  FPixelsPerInch = dpi;
  SetSize(size);
}

void TFont::Assign(TPersistent* source) {
  auto* src = kbo::As<TFont>(source);
  if (!src) return TPersistent::Assign(source);
  // On a device font the source's height, counted at another resolution,
  // becomes its point size at the device's.
  const int ppi = FDevicePixelsPerInch > 0 ? FDevicePixelsPerInch : src->FPixelsPerInch;
  // Equal resolutions copy the height directly, as the way through points can shift it: -14 at 96
  // would give 11 points and come back as -15.
  const int height = ppi == src->FPixelsPerInch ? src->FHeight : -ScaleRounded(src->Size(), ppi, 72);
  if (SameFace(*src) && FHeight == height && FPixelsPerInch == ppi) return;
  // The fields are set directly, not through the setters, so that one notice covers the whole
  // assignment.
  FName = src->FName;
  FHeight = height;
  FColor = src->FColor;
  FStyle = src->FStyle;
  FCharset = src->FCharset;
  FPitch = src->FPitch;
  FPixelsPerInch = ppi;
  FOrientation = src->FOrientation;
  Changed();
}

void TFont::AssignQFont(const QFont& font) {
  TFontStyles style;
  if (font.bold()) style.Include(fsBold);
  if (font.italic()) style.Include(fsItalic);
  if (font.underline()) style.Include(fsUnderline);
  if (font.strikeOut()) style.Include(fsStrikeOut);
  const auto update = kbo::UpdateScope(*this);
  SetName(font.family());
  // QFontInfo answers pixels even for a font set in points, where QFont::pixelSize gives -1.
  SetHeight(-QFontInfo(font).pixelSize());
  SetStyle(style);
}

bool TFont::SameFace(const TFont& o) const {
  return FName == o.FName && FOrientation == o.FOrientation && FColor == o.FColor && FStyle == o.FStyle &&
         FCharset == o.FCharset && FPitch == o.FPitch;
}

// The resolution is left out: -13 at 96 equals -13 at 600.
bool TFont::Equals(const TFont& o) const { return SameFace(o) && FHeight == o.FHeight; }

void TFont::EndUpdate() {
  // Only the outermost EndUpdate notifies, and a surplus one does nothing.
  if (FUpdateCount > 0 && --FUpdateCount == 0 && FChangedInUpdate) {
    FChangedInUpdate = false;
    Changed();
  }
}

void TFont::Changed() {
  if (FUpdateCount > 0) {
    FChangedInUpdate = true;
    return;
  }
  if (OnChange) OnChange(this);
}

QFont TFont::ToQFont(int pixelSize) const {
  QFont f(FName);
  f.setPixelSize(pixelSize > 0 ? pixelSize : 1);
  f.setBold(FStyle.Contains(fsBold));
  f.setItalic(FStyle.Contains(fsItalic));
  f.setUnderline(FStyle.Contains(fsUnderline));
  f.setStrikeOut(FStyle.Contains(fsStrikeOut));
  if (FPitch == fpFixed) f.setFixedPitch(true);
  return f;
}
