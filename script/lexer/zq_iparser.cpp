#include "script/lexer/zq_iparser.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "script/core/zq_ascii.h"

namespace {

bool IsDigit(uchar c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(uchar c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
int DigitValue(uchar c) { return IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }
// What ends a quoted piece: line ends and every other control code but the tab.
bool IsControl(uchar c) { return c < 32 && c != '\t'; }
bool IsPunctuation(uchar c) {
  return (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126);
}

std::bitset<256> DefaultIdentifierCharset() {
  std::bitset<256> set;
  for (int c = '0'; c <= '9'; ++c) set.set(size_t(c));
  for (int c = 'A'; c <= 'Z'; ++c) set.set(size_t(c));
  for (int c = 'a'; c <= 'z'; ++c) set.set(size_t(c));
  set.set('_');
  return set;
}

}  // namespace

TzqParser::TzqParser() {
  Keywords.SetSorted(true);
  Clear();
}

void TzqParser::Clear() {
  Keywords.Clear();
  SpecStrChar = false;
  CommentLine1 = "//";
  SetCommentBlock1("{,}");
  SetCommentBlock2("(*,*)");
  HexSequence = "$";
  FIdentifierCharset = DefaultIdentifierCharset();
  SkipChar.clear();
  SkipEOL = true;
  StringQuotes = "'";
  SkipSpace = true;
}

void TzqParser::SplitCommentBlock(const QByteArray& value, QByteArray& stored, Pair& pair) {
  stored = value;
  TStringList marks;
  marks.SetCommaText(QString::fromUtf8(value));
  pair.Open = marks.Count() > 0 ? marks[0].toUtf8() : QByteArray();
  pair.Close = marks.Count() > 1 ? marks[1].toUtf8() : QByteArray();
}

void TzqParser::SetCommentBlock1(const QByteArray& value) {
  SplitCommentBlock(value, FCommentBlock1, FBlock1);
}
void TzqParser::SetCommentBlock2(const QByteArray& value) {
  SplitCommentBlock(value, FCommentBlock2, FBlock2);
}

void TzqParser::SetIdentifierCharset(const QByteArray& chars) {
  FIdentifierCharset.reset();
  for (const char c : chars) FIdentifierCharset.set(uchar(c));
}

void TzqParser::IncludeNationalLetters() {
  for (size_t c = 128; c < 256; ++c) FIdentifierCharset.set(c);
}

void TzqParser::SetText(const QByteArray& source) {
  FText = source;
  FText.append('\0');
  FSize = int(source.size());
  FPosition = FLastPosition = 1;
  if (!TrackLines) return;
  FLineStarts.clear();
  FLineStarts.push_back(0);
  for (int i = 0; i < FSize; ++i)
    if (source[i] == '\n') FLineStarts.push_back(i + 1);
}

void TzqParser::SetPosition(int position) { FPosition = FLastPosition = position; }

bool TzqParser::Matches(int position, const QByteArray& mark) const {
  return !mark.isEmpty() && position >= 1 && position - 1 + mark.size() <= FSize &&
         std::memcmp(FText.constData() + position - 1, mark.constData(), size_t(mark.size())) == 0;
}

bool TzqParser::MatchesMark(const QByteArray& mark) const {
  if (mark.isEmpty()) return false;
  // Blank skipping asks at every byte: most fail on the first.
  if (zqAsciiUpper(char(At(FPosition))) != zqAsciiUpper(mark[0])) return false;
  const bool word =
      std::all_of(mark.begin(), mark.end(), [this](char c) { return FIdentifierCharset[uchar(c)]; });
  if (!word) return Matches(FPosition, mark);
  // "rem" ends a line only as a word of its own: "remainder" is code.
  if (FPosition - 1 + mark.size() > FSize || IsIdentChar(FPosition + int(mark.size()))) return false;
  const QByteArrayView here(FText.constData() + FPosition - 1, mark.size());
  return CaseSensitive ? here == mark : zqAsciiSameText(here, mark);
}

bool TzqParser::OnlyBlanksToLineEnd(int position) const {
  for (; position <= FSize && At(position) != '\n'; ++position)
    if (At(position) > ' ') return false;
  return true;
}

bool TzqParser::SkipLineEnds() {
  const int start = FPosition;
  while (FPosition <= FSize && (At(FPosition) == '\n' || At(FPosition) == '\r')) ++FPosition;
  return FPosition > start;
}

void TzqParser::SkipSpaces() {
  // A loop rather than the recursion of "skip, then skip again", so that a
  // long run of comments or continued lines needs no stack.
  bool continued = false;  // a continuation mark waits for its line end
  for (;;) {
    while (FPosition <= FSize && At(FPosition) <= ' ' && (SkipEOL || At(FPosition) != '\n')) ++FPosition;
    // The continuation mark counts only where nothing but blanks follows it
    // on its line: "_total" is a name.
    if (FPosition <= FSize && !SkipChar.isEmpty() && At(FPosition) == uchar(SkipChar[0]) &&
        OnlyBlanksToLineEnd(FPosition + 1)) {
      ++FPosition;
      continued = true;
      continue;
    }
    // Comments need one more byte behind the current one.
    if (FPosition < FSize) {
      if (MatchesMark(CommentLine1) || MatchesMark(CommentLine2)) {
        while (FPosition <= FSize && At(FPosition) != '\n') ++FPosition;
        continue;
      }
      const Pair* block = MatchesMark(FBlock1.Open)   ? &FBlock1
                          : MatchesMark(FBlock2.Open) ? &FBlock2
                                                      : nullptr;
      if (block) {
        // The search starts the closing mark's length on, as it always did;
        // a comment left open ends on the NUL, never behind it.
        FPosition += int(block->Close.size());
        while (FPosition <= FSize && !Matches(FPosition, block->Close)) ++FPosition;
        FPosition = std::min(FPosition + int(block->Close.size()), FSize + 1);
        continue;
      }
    }
    if (continued) {
      continued = false;
      if (SkipLineEnds()) continue;
    }
    break;
  }
  FLastPosition = FPosition;
}

void TzqParser::StartToken() {
  if (SkipSpace)
    SkipSpaces();
  else
    FLastPosition = FPosition;
}

bool TzqParser::GetEOL() {
  SkipSpaces();
  return SkipLineEnds();
}

QByteArray TzqParser::GetWord() {
  StartToken();
  if (FPosition > FSize || !IsIdentChar(FPosition) || IsDigit(At(FPosition))) return {};
  while (FPosition <= FSize && IsIdentChar(FPosition)) ++FPosition;
  return TokenText();
}

QByteArray TzqParser::GetIdent() {
  QByteArray word = GetWord();
  return IsKeyword(word) ? QByteArray() : word;
}

bool TzqParser::IsKeyword(const QByteArray& word) const {
  const QString key = QString::fromUtf8(word);
  int index;
  if (!Keywords.Find(key, index)) return false;
  if (!CaseSensitive) return true;
  // The list is sorted without case: the spellings equal but for case lie
  // together from the first one Find gives.
  for (; index < Keywords.Count() && Keywords[index].compare(key, Qt::CaseInsensitive) == 0; ++index)
    if (Keywords[index] == key) return true;
  return false;
}

QByteArray TzqParser::GetChar() {
  if (FPosition > FSize || !IsPunctuation(At(FPosition))) return {};
  return QByteArray(1, char(At(FPosition++)));
}

int TzqParser::ReadDigits(int p, bool hex) const {
  while (p <= FSize && (hex ? IsHexDigit(At(p)) : IsDigit(At(p)))) ++p;
  return p;
}

bool TzqParser::ReadInteger(int& p, int* code) const {
  const bool hex = Matches(p, HexSequence);
  const int start = hex ? p + int(HexSequence.size()) : p;
  const int end = ReadDigits(start, hex);
  if (end == start) return false;
  if (code) {
    // Modulo 256 as the digits come, so that no count of digits overflows.
    int value = 0;
    for (int i = start; i < end; ++i) value = (value * (hex ? 16 : 10) + DigitValue(At(i))) & 0xFF;
    *code = value;
  }
  p = end;
  return true;
}

QByteArray TzqParser::GetNumber() {
  StartToken();
  int p = FPosition;
  if (!ReadInteger(p)) return {};
  // A point without digits is no fraction: "1..5" is 1, "..", 5.
  if (At(p) == '.') {
    const int end = ReadDigits(p + 1, false);
    if (end > p + 1) p = end;
  }
  if (At(p) == 'E' || At(p) == 'e') {
    int q = p + 1;
    if (At(q) == '+' || At(q) == '-') ++q;
    const int end = ReadDigits(q, false);
    if (end > q) p = end;
  }
  FPosition = p;
  QByteArray number = TokenText();
  if (HexSequence != "$" && !HexSequence.isEmpty()) number.replace(HexSequence, "$");
  return number;
}

bool TzqParser::ReadQuotedPiece(QByteArray& result) {
  if (StringQuotes.isEmpty() || FPosition > FSize || At(FPosition) != uchar(StringQuotes[0])) return false;
  const uchar quote = uchar(StringQuotes[0]);
  QByteArray piece;
  int p = FPosition + 1;
  for (;;) {
    uchar c = At(p);
    if (p > FSize || IsControl(c)) return false;
    if (SpecStrChar && c == '\\') {
      c = At(++p);
      if (p > FSize || IsControl(c)) return false;
      ++p;
      switch (c | 0x20) {
        case 'n':
          piece.append('\n');
          break;
        case 'r':
          piece.append('\r');
          break;
        case 'x': {
          int code = 0;
          const int end = ReadDigits(p, true);
          for (int i = p; i < end; ++i) code = (code * 16 + DigitValue(At(i))) & 0xFF;
          if (end > p) piece.append(char(code));
          p = end;
          break;
        }
        default:
          piece.append(char(c));
      }
    } else if (c == quote) {
      if (SpecStrChar || p + 1 > FSize || At(p + 1) != quote) {
        result.append(piece);
        FPosition = p + 1;
        return true;
      }
      piece.append(char(quote));
      p += 2;
    } else {
      piece.append(char(c));
      ++p;
    }
  }
}

bool TzqParser::ReadCodePiece(QByteArray& result) {
  if (FPosition > FSize || At(FPosition) != '#') return false;
  int p = FPosition + 1;
  int code;
  if (!ReadInteger(p, &code)) return false;
  result.append(char(code));
  FPosition = p;
  return true;
}

QByteArray TzqParser::GetString() {
  StartToken();
  QByteArray value;
  bool found = false;
  while (ReadQuotedPiece(value) || ReadCodePiece(value)) found = true;
  return found ? '\'' + value + '\'' : QByteArray();
}

QByteArray TzqParser::GetBracketText() {
  const int start = FPosition;
  int depth = 1;
  bool inDouble = false, inSingle = false;
  for (; FPosition <= FSize; ++FPosition) {
    const uchar c = At(FPosition);
    if (!inDouble && !inSingle) {
      if (c == '<' || c == '[') ++depth;
      if ((c == '>' || c == ']') && --depth == 0) break;
    }
    if (c == '"' && !inSingle) inDouble = !inDouble;
    if (c == '\'' && !inDouble) inSingle = !inSingle;
  }
  return FText.mid(start - 1, FPosition - start);
}

QByteArray TzqParser::PositionText(int position) const {
  if (FLineStarts.empty()) return {};
  // The first line start not below Position ends its line; entry 0 is the
  // virtual line break before the text.
  const auto it = std::lower_bound(FLineStarts.begin() + 1, FLineStarts.end(), position);
  const int line = int(it - FLineStarts.begin());
  // One text built in place: the translator asks for many. An int takes at
  // most 11 characters.
  char buffer[32];
  char* const colon = std::to_chars(buffer, buffer + 12, line).ptr;
  *colon = ':';
  const int column = position - FLineStarts[size_t(line - 1)];
  char* const end = std::to_chars(colon + 1, buffer + sizeof buffer, column).ptr;
  return QByteArray(buffer, end - buffer);
}

int TzqParser::OffsetOfPosition(TPoint point) const {
  if (point.Y < 1 || point.Y > int(FLineStarts.size())) return -1;
  return FLineStarts[size_t(point.Y - 1)] + point.X;
}
