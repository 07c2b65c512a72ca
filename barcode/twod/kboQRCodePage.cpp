/*
 * Maps code pages to ECI numbers and back through one table, and converts text with iconv under
 * the charset name from the same table. The encoder gets a page from CodePageOfEci and hands it to
 * EncodeInCodePage. A refusal there is an expected result, which the encoder answers by switching
 * to UTF-8.
 */
#include "barcode/twod/kboQRCodePage.h"

#include <iconv.h>

#include <cerrno>

#include "platform/kernel/kboScopeGuard.h"

namespace kbo::qr {

namespace {

struct TCodePageEci {
  int CodePage;
  int Eci;
  // The converter's name for the code page.
  const char* Charset;
};

// Each code page and each ECI number stands here once, so the order is free and the two lookups
// undo each other.
constexpr TCodePageEci CodePages[] = {
    {28591, 3, "ISO-8859-1"},   {28592, 4, "ISO-8859-2"},   {28593, 5, "ISO-8859-3"},
    {28594, 6, "ISO-8859-4"},   {28595, 7, "ISO-8859-5"},   {28596, 8, "ISO-8859-6"},
    {28597, 9, "ISO-8859-7"},   {28598, 10, "ISO-8859-8"},  {28599, 11, "ISO-8859-9"},
    {28600, 12, "ISO-8859-10"}, {874, 13, "CP874"},         {28603, 15, "ISO-8859-13"},
    {28604, 16, "ISO-8859-14"}, {28605, 17, "ISO-8859-15"}, {28606, 18, "ISO-8859-16"},
    {932, 20, "SHIFT_JIS"},     {1250, 21, "CP1250"},       {1251, 22, "CP1251"},
    {1252, 23, "CP1252"},       {1256, 24, "CP1256"},       {1200, 25, "UTF-16BE"},
    {65001, 26, "UTF-8"},       {20127, 27, "ASCII"},       {950, 28, "BIG5"},
    {936, 29, "GBK"},           {949, 30, "CP949"},
};

}  // namespace

int EciOfCodePage(int codePage) {
  for (const TCodePageEci& c : CodePages) {
    if (c.CodePage == codePage) return c.Eci;
  }
  return 3;
}

int CodePageOfEci(int eci) {
  for (const TCodePageEci& c : CodePages) {
    if (c.Eci == eci) return c.CodePage;
  }
  // No entry has code page 0, so it can mean "none"; EncodeInCodePage refuses it as well.
  return 0;
}

bool EncodeInCodePage(QStringView text, int codePage, QByteArray& out) {
  const char* charset = nullptr;
  for (const TCodePageEci& c : CodePages) {
    if (c.CodePage == codePage) charset = c.Charset;
  }
  if (!charset) return false;
  QByteArray utf8 = text.toUtf8();
  if (codePage == 65001) {
    out = utf8;
    return true;
  }
  iconv_t cd = iconv_open(charset, "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  const auto closeConverter = ScopeGuard([&] { iconv_close(cd); });
  // Four bytes a character hold every code page here.
  out.resize(utf8.size() * 4 + 4);
  char* in = utf8.data();
  size_t inLeft = static_cast<size_t>(utf8.size());
  char* to = out.data();
  size_t toLeft = static_cast<size_t>(out.size());
  if (iconv(cd, &in, &inLeft, &to, &toLeft) == static_cast<size_t>(-1)) return false;
  // iconv has lowered toLeft to the unused tail: one kanji of 3 UTF-8 bytes gets a buffer of 16,
  // leaves 14 and ends with size 2.
  out.resize(out.size() - static_cast<qsizetype>(toLeft));
  return true;
}

}  // namespace kbo::qr
