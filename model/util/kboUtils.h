// Small shared routines of the report library: stream checksums and hex
// text, text scanning, lenient float reading, numbers and colours for
// people, page ranges, temporary files and program paths. Text positions
// are 1-based indices into the QString, 0 meaning "none".
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "model/kernel/kboGeometry.h"
#include "platform/graphics/kboGraphics.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboException.h"

// The standard CRC-32 of the whole stream; its position is kept.
uint32_t kboStreamCRC32(TStream& stream);
// The whole stream as upper-case hexadecimal, two digits per byte.
QString kboStreamToString(TStream& stream);
// Decodes the digit pairs of Text and writes them from position 0 without
// truncating the stream; a character that is no hex digit raises EConvertError.
void kboStringToStream(const QString& text, TStream& stream);

// The non-empty pieces between separators. A text without separator gives
// no pieces at all (callers then use the whole text); the piece after the
// last separator is taken only when another piece came before it.
QStringList kboSplitString(const QString& text, QChar separator);
// Every piece between separators, empty pieces included; nothing after a
// final separator ("a;;b" gives a, "", b; "a;" gives a).
QStringList kboSetCommaText(const QString& text, QChar separator);
// The expression whose opening bracket stands at Start, nesting counted and
// brackets inside quoted text ignored. On return Finish is the last character
// of the closing bracket; Finish = Start means there was no expression. An
// expression never closed runs to the end of the text, less its last
// character; Closed, when given, tells whether the closing bracket was found.
QString kboFindBracketedExpression(const QString& text, const QString& openBracket,
                                   const QString& closeBracket, int& start, int& finish,
                                   bool* closed = nullptr);
// A text object's expression delimiters ("[,]"): the opening one before the
// comma, the closing one after it (at most 255 characters). Without a comma
// the opening one is empty, which no text contains.
void kboSplitDelimiters(const QString& delimiters, QString& open, QString& close);
// Text without its enclosing double quotes (only when longer than two characters).
QString kboRemoveQuotes(const QString& text);
QString kboReverseString(const QString& text);
QString kboReplaceChar(const QString& text, QChar oldChar, QChar newChar);
// The first position >= Offset where SubText occurs, 0 when none.
int kboPosFrom(const QString& subText, const QString& text, int offset);

// Accepts both ',' and '.' as the decimal separator and ignores blanks;
// bad text raises EConvertError.
double kboStrToFloat(const QString& text);
// The largest magnitude a number of a file's attribute keeps. Lengths and
// positions are drawn at any zoom and printer resolution, so a damaged file's
// 1e300 would fail every drawing of its object; held to this bound, a length
// stays drawable (and inside an int once scaled), while dates (below 3
// million days) and every real size keep their value.
constexpr double kboMaxAttrNumber = 1e7;
// The same for UTF-8 bytes, as attribute values hold numbers; a plain number
// is read without a detour through text. The value is held to
// +-kboMaxAttrNumber.
double kboUtf8ToFloat(QByteArrayView text);
bool kboIsValidFloat(const QString& text);

// Numbers for people to read, in the user's locale: two decimals when the
// value has a fraction, else the whole number ("210", "1.50"). Files never
// take these: their attributes use FloatToStr (15 digits, a point).
QString kboFloatToStr(double value);
// A whole value within 32 bits as that integer, else fixed with Digits
// decimals; the decimal separator is always a point.
QString kboFloatToStrDot(int digits, double value);
// "#RRGGBB" in upper-case hexadecimal, system colours resolved.
QString kboColorToHTML(TColor color);
// The first MaxChars characters of Text, with "\u2026" when there were more:
// what a message quotes of a text that may be of any length.
QString kboTextExcerpt(const QString& text, int maxChars);
constexpr int kboExcerptLength = 40;

// A page range that names more pages than a report of its length may print.
KBO_EXCEPTION(ETooManyPages, EConvertError);

// A range names at most this many times the report's pages (counting a
// report without pages as one page): enough for every copy a user asks for,
// and a bound on what a stored text can make the program list.
constexpr int kboPageListFactor = 100;
int64_t kboMaxPageListLength(int totalPages);

// Fills List with the pages that Text selects: "1,3,5-7", a trailing "-"
// runs to TotalPages, ranges stop at TotalPages, numbers keep their order
// and repeats. Bad text raises EConvertError ("... is not a page range"); the
// pages before it stay in List. More pages than kboMaxPageListLength raise
// ETooManyPages before they are listed.
void kboParsePageNumbers(const QString& text, std::vector<int>& list, int totalPages);
// Whether the range Text names a page of 1..TotalPages (an empty text names
// them all); a text that is no range raises the conversion error.
bool kboRangeNamesAPage(const QString& text, int totalPages);

// Creates a new empty file "kbNNNNN.tmp" in Folder (empty: the temporary
// folder), exclusively, readable only by the user, and answers its name.
QString kboCreateTempFile(const QString& folder);
// TEMP, TMP or TMPDIR, else /tmp, with a trailing "/".
QString kboGetTempDir();
QString kboAppExeName();
// The program's folder with a trailing "/".
QString kboAppPath();

class TComponent;
// Resolves a name among Owner's components, then (for a report with an owner
// of its own) among that owner's. Qualified names ("Form.Component") would
// name another window's components, which this program has none of.
TComponent* kboFindComponent(TComponent* owner, const QString& name);
// The name under which kboFindComponent finds Component from Root: the plain
// name when Component belongs to Root, to no one, or to Root's owner; empty
// for a nil component or one of some other owner.
QString kboGetFullName(TComponent* root, TComponent* component);
