// Wrapping one source line into display lines, with the hyphenation of
// Cyrillic words.
#include <QChar>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <numeric>
#include <vector>

#include "pages/text/kboDrawText.h"

namespace {

// Upper-case Cyrillic letters as the hyphenation rules class them.
bool IsVowel(char32_t c) {
  switch (c) {
    case U'А':
    case U'Е':
    case U'Ё':
    case U'И':
    case U'О':
    case U'У':
    case U'Ы':
    case U'Э':
    case U'Ю':
    case U'Я':
      return true;
    default:
      return false;
  }
}
bool IsSign(char32_t c) { return c == U'Ь' || c == U'Ъ'; }
bool IsConsonant(char32_t c) { return (c >= U'А' && c <= U'Я' && !IsVowel(c)) || IsSign(c); }

// The hyphenation points of the words of one source line. A word runs from
// where a line or the text after a space begins to the first delimiter at or
// after the character that no longer fits, so it may be far longer than a
// line: each question looks only at the characters that can still fit, and
// the word's end with its last vowel is found once for all the lines it
// spans, so that wrapping stays linear in the line's length.
class THyphenation {
 public:
  explicit THyphenation(std::u32string_view s) : FText(s) {}

  // The length of the longest hyphenation prefix of the word that starts at
  // Start (1-based) and of which the characters before I fit; 0 when none.
  int Part(int start, int i) {
    const int fit = i - start;
    // Both parts hold at least two letters, one of them a vowel.
    if (fit < 3) return 0;
    const int end = WordEnd(i);
    const int n = end - start;
    if (n < 4) return 0;
    int firstVowel = 0, lastVowel = FLastVowel >= i ? FLastVowel : 0;
    for (int q = start; q < i && !firstVowel; ++q)
      if (IsVowel(Upper(q))) firstVowel = q;
    if (!firstVowel) return 0;
    for (int q = i - 1; q >= start && !lastVowel; --q)
      if (IsVowel(Upper(q))) lastVowel = q;
    for (int p = fit - 1; p >= 2; --p) {
      const int a = start + p - 1;  // the last character of the first part
      if (firstVowel > a) return 0;
      if (n - p < 2 || lastVowel <= a || !Breaks(a, end)) continue;
      return p;
    }
    return 0;
  }

 private:
  char32_t Upper(int position) const { return QChar::toUpper(FText[size_t(position - 1)]); }
  static bool IsDelimiter(char32_t c) {
    return std::u32string_view(U" .,-;").find(c) != std::u32string_view::npos;
  }

  // Whether the word ending before End may be broken after position A, which
  // is followed by at least one of its letters.
  bool Breaks(int a, int end) const {
    const char32_t c = Upper(a), next = Upper(a + 1);
    if (IsConsonant(c)) return !IsVowel(next) && !IsSign(next);
    if (!IsVowel(c)) return false;
    const bool beforeDouble =
        a + 3 < end && IsConsonant(next) && Upper(a + 2) == next && IsVowel(Upper(a + 3));
    return next != U'Й' && !beforeDouble;
  }

  // The first delimiter at or after I (the text's length + 1 when none).
  // Found once per word: a later I up to the same end has the same end.
  int WordEnd(int i) {
    if (i >= FScanFrom && i <= FEnd) return FEnd;
    const int n = int(FText.size());
    FScanFrom = i;
    FLastVowel = 0;
    int end = i;
    for (; end <= n && !IsDelimiter(FText[size_t(end - 1)]); ++end)
      if (IsVowel(Upper(end))) FLastVowel = end;
    FEnd = end;
    return end;
  }

  std::u32string_view FText;
  // The last scan for a word's end: from FScanFrom to FEnd, with the last
  // vowel met (0 for none).
  int FScanFrom = 0, FEnd = -1, FLastVowel = 0;
};

// For each code point whether a grapheme cluster starts there (all do in
// text below the combining marks).
std::vector<bool> ClusterStarts(const QString& line, std::u32string_view s) {
  std::vector<bool> starts(s.size(), true);
  if (std::all_of(s.begin(), s.end(), [](char32_t c) { return c < 0x300; })) return starts;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line);
  int unit = 0;
  for (size_t k = 0; k < s.size(); ++k) {
    finder.setPosition(unit);
    starts[k] = finder.isAtBoundary();
    unit += QChar::requiresSurrogates(s[k]) ? 2 : 1;
  }
  return starts;
}

}  // namespace

std::optional<TkboDrawText::THeldBack> TkboDrawText::WrapLine(std::u32string_view source, int maxWidth,
                                                              int firstWidth, int spacing, bool end,
                                                              std::optional<int32_t> firstStart) {
  FTags.NewLine();
  const std::u32string S = FTags.ParseLine(source);
  if (end) FTags.Position += 2;  // the line end in the source text
  const QString line = kboFromCodePoints(S);
  const int N = int(S.size());
  // The tag line is cut once at the end, so records are read by their index
  // in the whole line.
  const TkboHTMLTags& records = FTags.Items(FTags.Count() - 1);
  std::vector<TkboHTMLTagsList::TSplit> splits;
  auto positionOf = [&](int index) {
    return index < records.Count() ? records.Items(index).Position : FTags.Position;
  };
  int32_t lineStart = firstStart ? *firstStart : positionOf(0);
  std::u32string_view text(S);
  if (N < 2 || !FWordWrap) {
    AddLine(line, text, 0, lineStart);
    const TkboHTMLTag& first = records.Items(0);
    if (!first.SameRun) FMeasureFont.SetStyle(first.Style);
    return std::nullopt;
  }
  const int total =
      FillWidths(FWidthArray, line, text, spacing, true, FTags.Count() - 1, FMeasureFont, FWidthOrigin);
  if (total < firstWidth) {
    AddLine(line, text, 0, lineStart);
    if (!end) FWidthOrigin = std::accumulate(FAdvances.begin(), FAdvances.begin() + N, FWidthOrigin);
    return std::nullopt;
  }
  const std::vector<bool> clusterStart = ClusterStarts(line, text);
  // Indices are 1-based character positions; Width(i) is the width up to
  // the end of character i.
  auto width = [this](int i) { return FWidthArray[size_t(i - 1)]; };
  auto sub = [&](int from, int to) {
    return text.substr(size_t(from - 1), size_t(std::max(0, to - from + 1)));
  };
  // Ends a display line, keeping KeepCount records with it. The text goes on
  // from the record NextIndex: the next line's first character, or the space
  // at a break, so that a cut there leaves the space to the text that follows.
  THyphenation hyphenation(text);
  int lineBegin = 1, lastBreak = 1, base = 0, limit = firstWidth;
  auto cut = [&](std::u32string_view lineText, int keepCount, bool hyphen, int nextIndex) {
    AddLine(kboFromCodePoints(lineText), lineText, hyphen ? kboHyphenated : 0, lineStart);
    splits.push_back({keepCount, hyphen});
    lineStart = positionOf(lineBegin - 1 + nextIndex);
  };
  for (int i = 1; i <= N; ++i) {
    if (S[size_t(i - 1)] == U' ' &&
        !(FTags.TagsEnabled && i - 1 < records.Count() && records.Items(i - 1).NoWrap))
      lastBreak = i;
    if (int64_t(width(i)) - base <= limit) continue;
    // Character i ends beyond the limit. A cluster's width stands on its last
    // code point: the line is cut before the whole cluster.
    while (i > lineBegin && !clusterStart[size_t(i - 1)]) --i;
    if (lastBreak == lineBegin && i != lineBegin) {
      const int part = FWordBreak ? hyphenation.Part(lineBegin, i) : 0;
      if (part > 0) {
        cut(std::u32string(sub(lineBegin, lineBegin + part - 1)) + U"-", part, true, part);
        lastBreak = lineBegin + part - 1;
      } else {
        cut(sub(lineBegin, i - 1), i - lineBegin, false, i - lineBegin);
        lastBreak = i - 1;
      }
    } else if (lastBreak == lineBegin) {
      // A single character wider than the line stands alone.
      int last = i;
      while (last < N && !clusterStart[size_t(last)]) ++last;
      cut(sub(lineBegin, last), last - lineBegin + 1, false, last - lineBegin + 1);
      lastBreak = last;
    } else {
      // Cut at the last space; it belongs to neither display line's text.
      const int part = FWordBreak ? hyphenation.Part(lastBreak + 1, i) : 0;
      if (part > 0) {
        const int count = lastBreak - lineBegin + part + 1;
        cut(std::u32string(sub(lineBegin, lastBreak + part)) + U"-", count, true, count);
        lastBreak = lineBegin + count - 1;
      } else {
        cut(sub(lineBegin, lastBreak - 1), lastBreak - lineBegin + 1, false, lastBreak - lineBegin);
      }
    }
    base = width(lastBreak);
    i = lastBreak;
    lineBegin = lastBreak + 1;
    lastBreak = lineBegin;
    limit = maxWidth;
    if (Stopped()) break;
  }
  // The rest of a piece goes on with the next one, unless it is all the
  // piece; the rest of a pass that has its lines is not wanted.
  std::optional<THeldBack> held;
  const bool stopped = Stopped();
  if (lineBegin <= N && !end && lineBegin > 1 && !stopped) {
    const TkboHTMLTag& r = records.Items(lineBegin - 1);
    held = THeldBack{lineBegin - 1,
                     lineStart,
                     {r.Color, r.FontSize, r.Style, r.LowerBaseline, r.NoWrap, r.SubStyle, r.Position}};
    // The widths of the next piece go on from this line's start.
    double origin = FWidthOrigin;
    for (int k = 0; k < lineBegin - 1; ++k) origin += FAdvances[size_t(k)];
    FWidthOrigin = origin;
  } else {
    if (lineBegin <= N && !stopped) {
      const std::u32string_view last = sub(lineBegin, N);
      AddLine(kboFromCodePoints(last), last, 0, lineStart);
    }
    if (!end) FWidthOrigin = std::accumulate(FAdvances.begin(), FAdvances.begin() + N, FWidthOrigin);
  }
  FTags.SplitLines(splits);
  // The records of what was not made into a line go.
  if (FTags.Count() > 0 && lineBegin <= N && (held || stopped))
    FTags.Restore({FTags.Count() - 1, held ? held->State : static_cast<const TkboHTMLTagState&>(FTags)});
  return held;
}
