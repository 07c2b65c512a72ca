// String utilities of the runtime on QString that count characters as
// Unicode code points (a surrogate pair is one character), with the first
// character at position 1, as the script library and the model expect.
#pragma once

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

// Number of code points.
int Utf8Length(const QString& s);
// Index (0-based, UTF-16 units) of code point `cp` (0-based); the string's
// size when cp equals the number of code points; -1 when cp is out of range.
qsizetype Utf8CodePointToIndex(const QString& s, int cp);

// Copy: `count` characters from position `from` (1-based). A start below 1 or
// beyond length + 1 gives "", a negative count or one past the end takes the rest.
QString Utf8Copy(const QString& s, int from, int count);
// Pos: the character position of the first occurrence of `sub` in `s`, 0 when
// absent or when `sub` is empty.
int Utf8Pos(const QString& sub, const QString& s);
// Pos from a given start position (1-based); 0 when absent.
int Utf8PosEx(const QString& sub, const QString& s, int from);
// Delete: removes `count` characters from position `from`; positions outside
// 1..length + 1 leave the text unchanged, a negative count removes the rest.
void Utf8Delete(QString& s, int from, int count);
// Insert: inserts `sub` into `s` before position `pos` (1..length + 1);
// other positions leave `s` unchanged.
void Utf8Insert(const QString& sub, QString& s, int pos);

// Unicode upper and lower case of every character.
QString Utf8UpperCase(const QString& s);
QString Utf8LowerCase(const QString& s);
// Lower case, then the first character and every character after a blank
// (" " only) upper case.
QString Utf8NameCase(const QString& s);

// True for the characters that Trim removes: blank, tab, line feed, carriage
// return and every other control code (0..31, 127), U+0080..U+009F, U+200E,
// U+200F, U+00A0, U+2007, U+FEFF and U+2026.
bool Utf8IsTrimChar(char32_t c);
QString Utf8Trim(const QString& s);
QString Utf8TrimLeft(const QString& s);
QString Utf8TrimRight(const QString& s);

// Comparisons in code point order (the order of the UTF-8 bytes): negative,
// 0 or positive; a prefix sorts first. CompareText compares the lower-case
// forms, CompareStr the texts as they are.
int Utf8CompareStr(const QString& a, const QString& b);
int Utf8CompareText(const QString& a, const QString& b);
bool Utf8SameText(const QString& a, const QString& b);
// Names (of variables, datasets, fields) compared without regard to case,
// unit by unit, without copying either: the cheap exact match first, since
// names are mostly written as they were declared.
bool kboSameName(QStringView a, QStringView b);

// The code points of a text. An unpaired surrogate stays as its own code
// point, so that the conversion back gives the same text.
std::u32string kboToCodePoints(QStringView text);
QString kboFromCodePoints(std::u32string_view codePoints);
// The code point that starts at UTF-16 index I of Text (I < its size), and
// in Units the units it takes: 2 for a surrogate pair, else 1.
char32_t kboCodePointAt(QStringView text, qsizetype i, qsizetype* units);
// The number of UTF-16 units of the code points.
qsizetype kboUtf16Length(std::u32string_view codePoints);
