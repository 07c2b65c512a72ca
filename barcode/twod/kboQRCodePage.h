// Code pages of QR symbols: the ECI assignment numbers of Windows code pages
// and the conversion of text to the bytes of a code page.
#pragma once

#include <QByteArray>
#include <QStringView>

namespace kbo::qr {

// The ECI assignment number of a Windows code page; 3 (ISO 8859-1) for any
// code page without one, 0 included.
int EciOfCodePage(int codePage);
// The Windows code page of an ECI assignment number; 3 gives 28591, a number
// without one gives 0.
int CodePageOfEci(int eci);
// Text in the bytes of CodePage. False when the code page is unknown or
// cannot carry every character of the text; Out is then undefined.
bool EncodeInCodePage(QStringView text, int codePage, QByteArray& out);

}  // namespace kbo::qr
