// Colours as the report library stores them: 32-bit values with red in the low
// byte (00BBGGRR), two special values and the system colours (80000000 plus an
// index), which are resolved only when drawing.
#pragma once

#include <QColor>
#include <QString>
#include <cstdint>

using TColor = int32_t;

constexpr TColor kboSystemColor(uint32_t index) { return TColor(0x80000000u | index); }

constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                 clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF,
                 clMoneyGreen = 0xC0DCC0, clSkyBlue = 0xF0CAA6, clCream = 0xF0FBFF, clMedGray = 0xA4A0A0;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;
constexpr TColor clScrollBar = kboSystemColor(0x00), clBackground = kboSystemColor(0x01),
                 clActiveCaption = kboSystemColor(0x02), clInactiveCaption = kboSystemColor(0x03),
                 clMenu = kboSystemColor(0x04), clWindow = kboSystemColor(0x05),
                 clWindowFrame = kboSystemColor(0x06), clMenuText = kboSystemColor(0x07),
                 clWindowText = kboSystemColor(0x08), clCaptionText = kboSystemColor(0x09),
                 clActiveBorder = kboSystemColor(0x0A), clInactiveBorder = kboSystemColor(0x0B),
                 clAppWorkspace = kboSystemColor(0x0C), clHighlight = kboSystemColor(0x0D),
                 clHighlightText = kboSystemColor(0x0E), clBtnFace = kboSystemColor(0x0F),
                 clBtnShadow = kboSystemColor(0x10), clGrayText = kboSystemColor(0x11),
                 clBtnText = kboSystemColor(0x12), clInactiveCaptionText = kboSystemColor(0x13),
                 clBtnHighlight = kboSystemColor(0x14), cl3DDkShadow = kboSystemColor(0x15),
                 cl3DLight = kboSystemColor(0x16), clInfoText = kboSystemColor(0x17),
                 clInfoBk = kboSystemColor(0x18), clHotLight = kboSystemColor(0x1A),
                 clGradientActiveCaption = kboSystemColor(0x1B),
                 clGradientInactiveCaption = kboSystemColor(0x1C), clMenuHighlight = kboSystemColor(0x1D),
                 clMenuBar = kboSystemColor(0x1E), clForm = kboSystemColor(0x1F);

inline bool IsSystemColor(TColor c) { return (uint32_t(c) & 0xFF000000u) == 0x80000000u; }
inline int GetRValue(TColor c) { return int(uint32_t(c) & 0xFF); }
inline int GetGValue(TColor c) { return int((uint32_t(c) >> 8) & 0xFF); }
inline int GetBValue(TColor c) { return int((uint32_t(c) >> 16) & 0xFF); }
inline TColor RGBToColor(int r, int g, int b) {
  return TColor((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// The plain 00BBGGRR value: system colours from the application's palette,
// clDefault as black and clNone as white.
TColor ColorToRGB(TColor color);
// The colour to draw with; clNone gives a fully transparent colour.
QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

// The names of the colour table ("clRed" ... "clForm"), in the table's order.
int ColorNameCount();
QString ColorNameAt(int index, TColor* value = nullptr);
// Name of a colour of the table; false when it has none.
bool ColorToIdent(TColor color, QString& ident);
// Colour of a name of the table, compared without regard to case.
bool IdentToColor(const QString& ident, TColor& color);
// The name of the table, or "$00BBGGRR".
QString ColorToString(TColor color);
// A name of the table, a "$" hexadecimal or a decimal value; raises
// EConvertError for anything else.
TColor StringToColor(const QString& text);
