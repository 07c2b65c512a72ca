/*
 * Turns stored colour values into drawable ones, and into text and back. ColorToRGB resolves
 * system indices against the application's palette at the moment of the call, so one stored value
 * can draw differently after the palette changes. Names go both ways through one table; a value
 * without a name is written as hexadecimal, and StringToColor tries the table before it reads a
 * number.
 */
#include "platform/graphics/kboGraphics.h"

#include <QGuiApplication>
#include <QPalette>
#include <iterator>

#include "platform/kernel/kboException.h"
#include "platform/kernel/kboIdentMap.h"

namespace {
// ColorNameAt hands out positions in this array, so moving a row changes the order that callers
// list the names in.
const TIdentMapEntry kColorNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkspace, "clAppWorkspace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
    {clHotLight, "clHotLight"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clForm, "clForm"},
};

// System colours by palette role; entries not listed fall back to fixed values
// of the classic light scheme.
QColor SystemColor(uint32_t index) {
  // Without an application object there is no application palette to ask, so a default one is
  // used.
  const QPalette pal = qGuiApp ? QGuiApplication::palette() : QPalette();
  switch (index) {
    case 0x05:
      return pal.color(QPalette::Base);
    case 0x06:
      return pal.color(QPalette::Shadow);
    case 0x07:
    case 0x08:
      return pal.color(QPalette::Text);
    case 0x0D:
    case 0x1D:
      return pal.color(QPalette::Highlight);
    case 0x0E:
      return pal.color(QPalette::HighlightedText);
    case 0x0F:
    case 0x04:
    case 0x1E:
    case 0x1F:
      return pal.color(QPalette::Window);
    case 0x10:
      return pal.color(QPalette::Dark);
    // Grey text has no role of its own: it is the text colour of the disabled group, while the
    // other cases read the current group.
    case 0x11:
      return pal.color(QPalette::Disabled, QPalette::Text);
    case 0x12:
      return pal.color(QPalette::ButtonText);
    case 0x14:
      return pal.color(QPalette::Light);
    case 0x15:
      return pal.color(QPalette::Shadow);
    case 0x16:
      return pal.color(QPalette::Midlight);
    case 0x17:
      return pal.color(QPalette::ToolTipText);
    case 0x18:
      return pal.color(QPalette::ToolTipBase);
    case 0x09:
      return pal.color(QPalette::HighlightedText);
    case 0x1A:
      return pal.color(QPalette::Link);
    // Indices without a case, such as 0x0C (clAppWorkspace), take the window colour.
    default:
      return pal.color(QPalette::Window);
  }
}
}  // namespace

TColor ColorToRGB(TColor color) {
  // The low byte alone picks the system colour: 0x80000005 gives index 5, the Base role.
  if (IsSystemColor(color)) return FromQColor(SystemColor(uint32_t(color) & 0xFF));
  if (color == clNone) return clWhite;
  if (color == clDefault) return clBlack;
  // Drops the top byte, so 0x020000FF gives 0x0000FF, red.
  return TColor(uint32_t(color) & 0xFFFFFF);
}

QColor ToQColor(TColor color) {
  // Tested before ColorToRGB, which would turn clNone into opaque white.
  if (color == clNone) return QColor(0, 0, 0, 0);
  const TColor rgb = ColorToRGB(color);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

// TColor has no place for alpha, so a transparent black comes back as clBlack.
TColor FromQColor(const QColor& color) { return RGBToColor(color.red(), color.green(), color.blue()); }

int ColorNameCount() { return int(std::size(kColorNames)); }

QString ColorNameAt(int index, TColor* value) {
  // An index out of range gives a null string and leaves value untouched.
  if (index < 0 || index >= ColorNameCount()) return QString();
  if (value) *value = kColorNames[index].Value;
  return QString::fromLatin1(kColorNames[index].Name);
}

bool ColorToIdent(TColor color, QString& ident) { return IntToIdent(color, ident, kColorNames); }

bool IdentToColor(const QString& ident, TColor& color) { return IdentToInt(ident, color, kColorNames); }

QString ColorToString(TColor color) {
  QString ident;
  if (ColorToIdent(color, ident)) return ident;
  // The unsigned cast keeps a minus sign out of the text: the unnamed system index 0x19 is written
  // as "$80000019".
  return QStringLiteral("$%1").arg(uint32_t(color), 8, 16, QLatin1Char('0')).toUpper();
}

TColor StringToColor(const QString& text) {
  TColor color = 0;
  if (IdentToColor(text, color)) return color;
  bool ok = false;
  const QString t = text.trimmed();
  // Read as 64 bits, because "$80000005" is beyond a signed 32-bit number.
  const qint64 v = t.startsWith(u'$') ? t.mid(1).toLongLong(&ok, 16) : t.toLongLong(&ok, 10);
  // The range covers the signed and the unsigned form of 32 bits, so -2147483643 and "$80000005"
  // both give clWindow.
  if (!ok || v < INT32_MIN || v > UINT32_MAX)
    throw EConvertError(QStringLiteral("\"%1\" is an invalid color value").arg(text));
  return TColor(uint32_t(v));
}
