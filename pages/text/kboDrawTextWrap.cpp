// Wrapping one source line into display lines, with the hyphenation of
// Cyrillic words.
#include <QChar>
#include <QTextBoundaryFinder>
#include <algorithm>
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

// The positions after which the upper-cased word W may be broken, ascending.
std::vector<int> HyphenPositions(std::u32string_view w) {
  std::vector<int> result;
  const int n = int(w.size());
  if (n < 4) return result;
  auto at = [&](int p) { return w[size_t(p - 1)]; };  // 1-based
  for (int p = 1; p <= n; ++p) {
    const bool hasNext = p + 1 <= n;
    if (IsConsonant(at(p))) {
      if (!hasNext || (!IsVowel(at(p + 1)) && !IsSign(at(p + 1)))) result.push_back(p);
    } else if (IsVowel(at(p))) {
      const bool beforeDouble =
          p < n - 2 && IsConsonant(at(p + 1)) && at(p + 2) == at(p + 1) && IsVowel(at(p + 3));
      if ((!hasNext || at(p + 1) != U'Й') && !beforeDouble) result.push_back(p);
    }
  }
  // Both parts must hold at least two letters, one of them a vowel.
  auto syllable = [](std::u32string_view part) {
    return part.size() >= 2 && std::any_of(part.begin(), part.end(), IsVowel);
  };
  std::erase_if(result,
                [&](int p) { return !syllable(w.substr(0, size_t(p))) || !syllable(w.substr(size_t(p))); });
  return result;
}

// The longest hyphenation prefix of the word that starts at Start (1-based)
// and of which the characters before I fit; empty when none fits.
std::u32string HyphenatedPart(std::u32string_view s, int start, int i) {
  const int n = int(s.size());
  int end = i;
  while (end <= n && std::u32string_view(U" .,-;").find(s[size_t(end - 1)]) == std::u32string_view::npos)
    ++end;
  std::u32string word(s.substr(size_t(start - 1), size_t(std::max(0, end - start))));
  std::u32string upper = word;
  for (char32_t& c : upper) c = QChar::toUpper(c);
  const int fit = i - start;
  int best = 0;
  for (int p : HyphenPositions(upper))
    if (p < fit) best = p;
  return word.substr(0, size_t(best));
}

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

void TkboDrawText::WrapLine(std::u32string_view source, int maxWidth, int firstWidth, int spacing) {
  FTags.NewLine();
  const std::u32string S = FTags.ParseLine(source);
  FTags.Position += 2;  // the line end in the source text
  const QString line = kboFromCodePoints(S);
  const int N = int(S.size());
  // The tag line is cut once at the end, so records are read by their index
  // in the whole line.
  const TkboHTMLTags& records = FTags.Items(FTags.Count() - 1);
  std::vector<TkboHTMLTagsList::TSplit> splits;
  auto positionOf = [&](int index) {
    return index < records.Count() ? records.Items(index).Position : FTags.Position;
  };
  int32_t lineStart = positionOf(0);
  std::u32string_view text(S);
  if (N < 2 || !FWordWrap) {
    AddLine(line, text, 0, lineStart);
    const TkboHTMLTag& first = records.Items(0);
    if (!first.SameRun) FMeasureFont.SetStyle(first.Style);
    return;
  }
  const int total = FillWidths(FWidthArray, line, text, spacing, true, FTags.Count() - 1, FMeasureFont);
  if (total < firstWidth) {
    AddLine(line, text, 0, lineStart);
    return;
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
      std::u32string part = FWordBreak ? HyphenatedPart(text, lineBegin, i) : std::u32string();
      if (!part.empty()) {
        cut(part + U"-", int(part.size()), true, int(part.size()));
        lastBreak = lineBegin + int(part.size()) - 1;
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
      std::u32string part = FWordBreak ? HyphenatedPart(text, lastBreak + 1, i) : std::u32string();
      if (!part.empty()) {
        const int count = lastBreak - lineBegin + int(part.size()) + 1;
        cut(std::u32string(sub(lineBegin, lastBreak)) + part + U"-", count, true, count);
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
  }
  if (lineBegin <= N) {
    const std::u32string_view last = sub(lineBegin, N);
    AddLine(kboFromCodePoints(last), last, 0, lineStart);
  }
  FTags.SplitLines(splits);
}
