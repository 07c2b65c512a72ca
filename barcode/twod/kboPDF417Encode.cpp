// PDF417 data codewords: the input cut into segments by compaction mode, and
// the text, numeric and byte compaction of the segments.
#include <algorithm>
#include <cstring>

#include "barcode/twod/kboBarcodePDF417.h"

namespace kbo::pdf417 {

namespace {

constexpr int TextLatch = 900;
constexpr int ByteLatch = 901;
constexpr int NumericLatch = 902;
// Also stands in the value list of TextCompaction as a marker; submode values end at 29, so it
// cannot be confused with one.
constexpr int ByteShift = 913;
constexpr int ByteLatch6 = 924;

[[noreturn]] void TooBig() { throw Exception(QStringLiteral("The text is too big.")); }

bool IsText(uint8_t b) { return (b >= 32 && b <= 126) || b == 13 || b == 10 || b == 9; }
bool IsDigit(uint8_t b) { return b >= '0' && b <= '9'; }

// Cuts Start .. End - 1 into alternating 'T' and 'B' segments.
void CutTextAndBytes(const QByteArray& bytes, int start, int end, TSegmentList& list) {
  // An empty range adds no segment. Digits count as text here, so a short run of them stays within
  // its text.
  int i = start;
  while (i < end) {
    const bool text = IsText(uint8_t(bytes[i]));
    int j = i + 1;
    while (j < end && IsText(uint8_t(bytes[j])) == text) ++j;
    list.push_back(Segment{text ? 'T' : 'B', i, j});
    i = j;
  }
}

bool Is(const TSegmentList& list, int index, char kind) {
  // An index outside the list gives false, which lets the merges ask for i - 1 and i + 1 at either
  // end.
  return index >= 0 && index < int(list.size()) && list[size_t(index)].Kind == kind;
}
int LengthAt(const TSegmentList& list, int index) {
  return index >= 0 && index < int(list.size()) ? list[size_t(index)].Length() : 0;
}

// Segments First .. Last become one of Kind.
void Merge(TSegmentList& list, int first, int last, char kind) {
  // Both ends are read before the erase, which would move the last segment.
  list[size_t(first)] = Segment{kind, list[size_t(first)].Start, list[size_t(last)].End};
  list.erase(list.begin() + first + 1, list.begin() + last + 1);
}

// A single byte between two text segments of 3 or more together joins them.
bool MergeShortBytes(TSegmentList& list) {
  for (int i = 0; i < int(list.size()); ++i)
    if (Is(list, i, 'B') && LengthAt(list, i) == 1 && Is(list, i - 1, 'T') && Is(list, i + 1, 'T') &&
        LengthAt(list, i - 1) + LengthAt(list, i + 1) >= 3) {
      // One merge per call, since the indexes no longer fit the shortened list; the caller repeats
      // until nothing merges. Text of 2, one byte and text of 1 become a text segment of 4.
      Merge(list, i - 1, i + 1, 'T');
      return true;
    }
  return false;
}

// A segment of Kind that Qualifies takes in a neighbour that Joins, the
// previous one first.
template <class Qualifies, class Joins>
bool MergeInto(TSegmentList& list, char kind, Qualifies qualifies, Joins joins) {
  for (int i = 0; i < int(list.size()); ++i) {
    if (!Is(list, i, kind) || !qualifies(i)) continue;
    if (joins(i - 1)) {
      Merge(list, i - 1, i, kind);
      return true;
    }
    if (joins(i + 1)) {
      Merge(list, i, i + 1, kind);
      return true;
    }
  }
  return false;
}

// A text segment of 5 or more takes in neighbouring text and single bytes.
bool MergeIntoText(TSegmentList& list) {
  // The single byte taken in is later written with a byte shift if it has no text value.
  return MergeInto(
      list, 'T', [&](int i) { return LengthAt(list, i) >= 5; },
      [&](int j) { return Is(list, j, 'T') || (Is(list, j, 'B') && LengthAt(list, j) == 1); });
}

// A byte segment takes in neighbouring bytes and text shorter than 5.
bool MergeBytes(TSegmentList& list) {
  return MergeInto(
      list, 'B', [](int) { return true; },
      [&](int j) { return Is(list, j, 'B') || (Is(list, j, 'T') && LengthAt(list, j) < 5); });
}

// ---- Text compaction ----------------------------------------------------------

enum Submode { Alpha, Lower, Mixed, Punctuation };

// A character's position in these two strings is its value, so their order must not change. The
// mixed ones end at 24 and the punctuation ones at 28, which leaves the values above for space,
// latches and shifts.
constexpr char MixedChars[] = "0123456789&\r\t,:#-.$/+%*=^";
constexpr char PunctuationChars[] = ";<>@[\\]_`~!\r\t,:\n-.$/\"|*()?{}'";

// The value of B in Submode, or -1 when it has none there.
int ValueIn(Submode mode, int b) {
  // -1 is what the look-ahead gives past the end of a segment.
  if (b < 0) return -1;
  switch (mode) {
    case Alpha:
      return b >= 'A' && b <= 'Z' ? b - 'A' : b == ' ' ? 26 : -1;
    case Lower:
      return b >= 'a' && b <= 'z' ? b - 'a' : b == ' ' ? 26 : -1;
    case Mixed: {
      if (b == ' ') return 26;
      // A zero byte is kept from strchr, which would find the string's terminator and return a
      // position for it.
      const char* p = b ? std::strchr(MixedChars, b) : nullptr;
      return p ? int(p - MixedChars) : -1;
    }
    case Punctuation: {
      const char* p = b ? std::strchr(PunctuationChars, b) : nullptr;
      return p ? int(p - PunctuationChars) : -1;
    }
  }
  return -1;
}

bool In(Submode mode, int b) { return ValueIn(mode, b) >= 0; }

void TextCompaction(const uint8_t* data, int length, std::vector<int>& codewords) {
  std::vector<int> values;
  int byteShifts = 0;
  // A text latch also starts in Alpha, so no submode carries over from an earlier segment. "Ab1"
  // gives the values 0, 27, 1, 28, 1 and a filling 29, which pair up as codewords 27, 58 and 59.
  Submode mode = Alpha;
  // The byte I places ahead, -1 past the segment's end.
  auto at = [&](int i) { return i < length ? int(data[i]) : -1; };
  for (int i = 0; i < length; ++i) {
    const int b = data[i];
    if (In(mode, b)) {
      values.push_back(ValueIn(mode, b));
      continue;
    }
    if (!In(Alpha, b) && !In(Lower, b) && !In(Mixed, b) && !In(Punctuation, b)) {
      // The shift must start a codeword.
      if (values.size() % 2) {
        values.push_back(29);
        // In Punctuation the filling 29 is the latch to Alpha, so the mode has to follow;
        // elsewhere it is only a shift and the mode stays.
        if (mode == Punctuation) mode = Alpha;
      }
      values.push_back(ByteShift);
      values.push_back(b);
      ++byteShifts;
      continue;
    }
    // Three punctuation characters in a row are worth a latch; fewer, or the end of the segment,
    // get a shift for each character.
    const bool punctuationRun = In(Punctuation, at(i + 1)) && In(Punctuation, at(i + 2));
    switch (mode) {
      case Alpha:
      case Lower:
        if (mode == Lower && In(Alpha, b)) {
          // A capital followed by two more Alpha characters latches to Alpha by way of Mixed.
          // Otherwise 27 shifts for this one character and the mode stays Lower; the same 27 is a
          // latch to Lower in the other branches.
          if (In(Alpha, at(i + 1)) && In(Alpha, at(i + 2))) {
            values.insert(values.end(), {28, 28});
            mode = Alpha;
          } else {
            values.push_back(27);
          }
          values.push_back(ValueIn(Alpha, b));
        } else if (In(Lower, b)) {
          values.insert(values.end(), {27, ValueIn(Lower, b)});
          mode = Lower;
        } else if (In(Mixed, b)) {
          values.insert(values.end(), {28, ValueIn(Mixed, b)});
          mode = Mixed;
        } else if (punctuationRun) {
          values.insert(values.end(), {28, 25, ValueIn(Punctuation, b)});
          mode = Punctuation;
        } else {
          values.insert(values.end(), {29, ValueIn(Punctuation, b)});
        }
        break;
      case Mixed:
        if (In(Lower, b)) {
          values.insert(values.end(), {27, ValueIn(Lower, b)});
          mode = Lower;
        } else if (In(Alpha, b)) {
          values.insert(values.end(), {28, ValueIn(Alpha, b)});
          mode = Alpha;
        } else if (punctuationRun) {
          values.insert(values.end(), {25, ValueIn(Punctuation, b)});
          mode = Punctuation;
        } else {
          values.insert(values.end(), {29, ValueIn(Punctuation, b)});
        }
        break;
      case Punctuation:
        // Alpha is the one way out of Punctuation. The repeat ends because the test above made
        // sure that the character has a value in some submode.
        values.push_back(29);
        mode = Alpha;
        --i;  // the same character again, in Alpha
        break;
    }
  }
  if (values.size() % 2) values.push_back(29);
  // Two values make a codeword, but a shift and its byte take one each, so every shift adds one
  // more: two letters and one shifted byte are four values and three codewords.
  const int size = (int(values.size()) + 2 * byteShifts) / 2;
  if (size + int(codewords.size()) >= 927) TooBig();
  for (size_t i = 0; i + 1 < values.size(); i += 2) {
    // The filling before each shift keeps the marker at an even index with its byte right behind
    // it.
    if (values[i] == ByteShift)
      codewords.insert(codewords.end(), {ByteShift, values[i + 1]});
    else
      codewords.push_back(30 * values[i] + values[i + 1]);
  }
}

// ---- Numeric and byte compaction -----------------------------------------------

void NumericCompaction(const uint8_t* data, int length, std::vector<int>& codewords) {
  // A full group of 44 digits takes 15 codewords, a shorter one a third of its digits plus one: 13
  // digits take 5.
  const int size = 15 * (length / 44) + (length % 44 ? (length % 44) / 3 + 1 : 0);
  if (size + int(codewords.size()) >= 927) TooBig();
  for (int start = 0; start < length; start += 44) {
    const int g = std::min(44, length - start);
    // The group's digits after a leading 1, divided by 900 again and again:
    // the remainders are the codewords, least significant first.
    std::vector<int> digits{1};
    // The leading 1 preserves zeros at the front: "007" becomes 1007 and gives the codewords 1 and
    // 107.
    for (int i = 0; i < g; ++i) digits.push_back(data[start + i] - '0');
    std::vector<int> group;
    while (!(digits.size() == 1 && digits[0] == 0)) {
      std::vector<int> quotient;
      int rest = 0;
      for (int d : digits) {
        rest = rest * 10 + d;
        // Leading zeros of the quotient are dropped, so the number gets shorter and the loop ends.
        // The rest is below 900, so each quotient digit is at most 9.
        if (!quotient.empty() || rest >= 900) quotient.push_back(rest / 900);
        rest %= 900;
      }
      group.push_back(rest);
      digits = quotient.empty() ? std::vector<int>{0} : quotient;
    }
    codewords.insert(codewords.end(), group.rbegin(), group.rend());
  }
}

void ByteCompaction(const uint8_t* data, int length, std::vector<int>& codewords) {
  if ((length / 6) * 5 + length % 6 + int(codewords.size()) > 926) TooBig();
  int i = 0;
  for (; i + 6 <= length; i += 6) {
    uint64_t n = 0;
    // Six bytes, highest first, are below 2^48 and so fit five digits of base 900. The bytes 0 0 0
    // 0 4 0 make 1024 and give 0 0 0 1 124.
    for (int j = 0; j < 6; ++j) n = n << 8 | data[i + j];
    int group[5];
    for (int j = 4; j >= 0; --j) {
      group[j] = int(n % 900);
      n /= 900;
    }
    codewords.insert(codewords.end(), group, group + 5);
  }
  for (; i < length; ++i) codewords.push_back(data[i]);
}

}  // namespace

TSegmentList Segments(const QByteArray& bytes, PDF417CompactionMode mode) {
  const int n = int(bytes.size());
  // An empty input gives one empty segment in the text, numeric and binary modes, but an empty
  // list in the automatic one.
  switch (mode) {
    case TextComp:
      return {Segment{'T', 0, n}};
    case Numeric:
      // Numeric compaction holds digits only; other text is cut as usual.
      if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return IsDigit(uint8_t(c)); }))
        return {Segment{'N', 0, n}};
      break;
    case Binary:
      return {Segment{'B', 0, n}};
    case AutoCompaction:
      break;
  }
  TSegmentList list;
  int start = 0;
  for (int i = 0; i < n;) {
    if (!IsDigit(uint8_t(bytes[i]))) {
      ++i;
      continue;
    }
    int j = i;
    while (j < n && IsDigit(uint8_t(bytes[j]))) ++j;
    // A shorter run does not move start, so it stays in the text around it. "AB", 13 digits and
    // "C" become T 0..2, N 2..15 and T 15..16.
    if (j - i >= 13) {
      CutTextAndBytes(bytes, start, i, list);
      list.push_back(Segment{'N', i, j});
      start = j;
    }
    i = j;
  }
  CutTextAndBytes(bytes, start, n, list);
  // The order of the three passes counts. Text of 7, one byte and text of 2 join here as one text
  // segment; had MergeBytes gone first, the byte would have taken the short text.
  while (MergeShortBytes(list)) {
  }
  while (MergeIntoText(list)) {
  }
  while (MergeBytes(list)) {
  }
  // Applies to 8 to 12 digits standing alone, as a longer run is numeric already.
  if (list.size() == 1 && list[0].Kind == 'T' && list[0].Length() >= 8 &&
      std::all_of(bytes.begin() + list[0].Start, bytes.begin() + list[0].End,
                  [](char c) { return IsDigit(uint8_t(c)); }))
    list[0].Kind = 'N';
  return list;
}

// Appends to codewords, and the size checks count what is there before. When the text is too big,
// the exception leaves the earlier segments and the current latch in the list.
void Compact(const QByteArray& bytes, const TSegmentList& segments, std::vector<int>& codewords) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
  for (size_t i = 0; i < segments.size(); ++i) {
    const Segment& s = segments[i];
    switch (s.Kind) {
      case 'T':
        // Text is the mode a symbol starts in.
        if (i > 0) codewords.push_back(TextLatch);
        TextCompaction(data + s.Start, s.Length(), codewords);
        break;
      case 'N':
        codewords.push_back(NumericLatch);
        NumericCompaction(data + s.Start, s.Length(), codewords);
        break;
      default:
        // The latch tells whether bytes are left over after the groups of six: 12 bytes take 924
        // and 10 codewords, 13 bytes take 901 and 11.
        codewords.push_back(s.Length() % 6 == 0 ? ByteLatch6 : ByteLatch);
        ByteCompaction(data + s.Start, s.Length(), codewords);
        break;
    }
  }
}

}  // namespace kbo::pdf417
