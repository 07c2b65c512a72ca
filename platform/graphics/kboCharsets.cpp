/*
 * Translates between character-set numbers and their constant names by handing one static table to
 * the shared identifier-map helpers, for single lookups and for the whole list.
 */
#include "platform/graphics/kboCharsets.h"

#include "platform/kernel/kboIdentMap.h"

namespace {

// The numbers have gaps, as between 2 and 77, so a row's position is not its number.
constexpr TIdentMapEntry kCharsetNames[] = {
    {0, "ANSI_CHARSET"},      {1, "DEFAULT_CHARSET"},    {2, "SYMBOL_CHARSET"},
    {77, "MAC_CHARSET"},      {128, "SHIFTJIS_CHARSET"}, {129, "HANGEUL_CHARSET"},
    {130, "JOHAB_CHARSET"},   {134, "GB2312_CHARSET"},   {136, "CHINESEBIG5_CHARSET"},
    {161, "GREEK_CHARSET"},   {162, "TURKISH_CHARSET"},  {163, "VIETNAMESE_CHARSET"},
    {177, "HEBREW_CHARSET"},  {178, "ARABIC_CHARSET"},   {186, "BALTIC_CHARSET"},
    {204, "RUSSIAN_CHARSET"}, {222, "THAI_CHARSET"},     {238, "EASTEUROPE_CHARSET"},
    {255, "OEM_CHARSET"},
};

}  // namespace

QStringList kboCharsetIdents() { return IdentNames(kCharsetNames); }

bool CharsetToIdent(int charset, QString& ident) { return IntToIdent(charset, ident, kCharsetNames); }

bool IdentToCharset(const QString& ident, int& charset) { return IdentToInt(ident, charset, kCharsetNames); }
