#include "pages/text/kboTextTags.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/kernel/kboException.h"

namespace {

char32_t UpCase(char32_t c) { return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c; }

// Tag names compare without regard to ASCII case, at the given place only: a
// locale's upper-casing could change the text's length or turn "i" into a
// dotted capital, and an earlier occurrence elsewhere in the line must not
// hide a tag.
bool MatchesAt(std::u32string_view s, size_t pos, std::u32string_view name) {
  if (pos + name.size() > s.size()) return false;
  for (size_t k = 0; k < name.size(); ++k)
    if (UpCase(s[pos + k]) != name[k]) return false;
  return true;
}

// The style that <b>, <i> or <u> names by its letter; false for other letters.
bool LetterStyle(char32_t letter, TFontStyle& style) {
  switch (UpCase(letter)) {
    case U'B':
      style = fsBold;
      return true;
    case U'I':
      style = fsItalic;
      return true;
    case U'U':
      style = fsUnderline;
      return true;
    default:
      return false;
  }
}

// One or more hexadecimal digits of a 32-bit value; false for anything else.
bool ReadHex(std::u32string_view digits, uint32_t& value) {
  if (digits.empty()) return false;
  uint64_t v = 0;
  for (char32_t c : digits) {
    int d;
    if (c >= U'0' && c <= U'9')
      d = int(c - U'0');
    else if (UpCase(c) >= U'A' && UpCase(c) <= U'F')
      d = int(UpCase(c) - U'A') + 10;
    else
      return false;
    v = v * 16 + uint64_t(d);
    if (v > UINT32_MAX) return false;
  }
  value = uint32_t(v);
  return true;
}

// The colour of a font colour tag's value: "#rrggbb" in double quotes, or a
// colour name without its "cl" prefix. False when the value names none.
bool ValueToColor(std::u32string_view value, TColor& color) {
  if (value.size() > 3 && value.front() == U'"' && value[1] == U'#' && value.back() == U'"') {
    uint32_t v = 0;
    if (!ReadHex(value.substr(2, value.size() - 3), v)) return false;
    color = TColor(((v & 0xFF0000) >> 16) + ((v & 0xFF) << 16) + (v & 0xFF00));
    return true;
  }
  return !value.empty() && IdentToColor(QStringLiteral("cl") + kboFromCodePoints(value), color);
}

}  // namespace

void TkboHTMLTag::Assign(const TkboHTMLTag& source) {
  const bool noWrap = NoWrap;
  *this = source;
  NoWrap = noWrap;
}

QString TkboHTMLTag::OpeningTags() const {
  const TColor rgb = ColorToRGB(Color);
  const uint32_t hex = uint32_t(GetRValue(rgb) << 16 | GetGValue(rgb) << 8 | GetBValue(rgb));
  QString tags =
      QStringLiteral("<font color=\"#%1\">").arg(QString::number(hex, 16).rightJustified(6, u'0').toUpper());
  if (NoWrap) tags += QStringLiteral("<nowrap>");
  if (SubStyle == ssSuperscript) tags += QStringLiteral("<sup>");
  if (SubStyle == ssSubscript) tags += QStringLiteral("<sub>");
  if (Style.Contains(fsStrikeOut)) tags += QStringLiteral("<strike>");
  if (Style.Contains(fsUnderline)) tags += QStringLiteral("<u>");
  if (Style.Contains(fsItalic)) tags += QStringLiteral("<i>");
  if (Style.Contains(fsBold)) tags += QStringLiteral("<b>");
  return tags;
}

TkboHTMLTag& TkboHTMLTags::Add(const TkboHTMLTag& record) { return FItems.emplace_back(record); }

TkboHTMLTag& TkboHTMLTags::Items(int index) {
  return const_cast<TkboHTMLTag&>(std::as_const(*this).Items(index));
}

const TkboHTMLTag& TkboHTMLTags::Items(int index) const {
  if (index < 0 || index >= Count())
    throw EListError(QStringLiteral("List index (%1) out of bounds").arg(index));
  return FItems[size_t(index)];
}

void TkboHTMLTagsList::SetDefaults(TColor defaultColor, int defaultSize, TFontStyles defaultStyle) {
  DefaultColor = Color = defaultColor;
  DefaultSize = FontSize = defaultSize;
  DefaultStyle = Style = defaultStyle;
  LowerBaseline = 0;
  NoWrap = false;
  SubStyle = ssNormal;
  Position = 1;
  Clear();
}

void TkboHTMLTagsList::ParseLine(QString& S) { S = kboFromCodePoints(ParseLine(kboToCodePoints(S))); }

std::u32string TkboHTMLTagsList::ParseLine(std::u32string_view s) {
  // A tag only ever goes from where the plain text so far ends, so the rest of
  // the line is the source's own tail: copying the plain characters out keeps
  // lines full of tags linear.
  std::u32string plain;
  plain.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const int tagLength = TagsEnabled && s[i] == U'<' ? ApplyTag(s, i) : 0;
    if (tagLength > 0) {
      // Another tag may follow directly.
      i += size_t(tagLength);
      Position += tagLength;
    } else {
      AddTag();
      plain.push_back(s[i]);
      ++i;
      ++Position;
    }
  }
  if (plain.empty()) {
    AddTag();
    plain.push_back(U' ');
  }
  return plain;
}

int TkboHTMLTagsList::ApplyTag(std::u32string_view s, size_t i) {
  const size_t L = s.size();
  TFontStyle style;
  // <b>, <i>, <u>
  if (i + 2 < L && s[i + 2] == U'>') {
    if (!LetterStyle(s[i + 1], style)) return 0;
    Style.Include(style);
    return 3;
  }
  // </b>, </i>, </u> come before the five- and six-character forms below,
  // which would otherwise swallow "</b>>" or "</b>x>" and leave the style on.
  if (i + 3 < L && s[i + 1] == U'/' && s[i + 3] == U'>' && LetterStyle(s[i + 2], style)) {
    Style.Exclude(style);
    return 4;
  }
  // Three characters between brackets: <sub>, <sup>, or an unknown tag that
  // is dropped with no effect.
  if (i + 4 < L && s[i + 4] == U'>') {
    const bool sub = MatchesAt(s, i + 1, U"SUB>");
    if (sub || MatchesAt(s, i + 1, U"SUP>")) {
      // Sizes always derive from the default, so sub- and superscript don't nest.
      FontSize = int32_t(std::nearbyint(DefaultSize / 1.5));
      LowerBaseline = sub ? 1 : 0;
      SubStyle = sub ? ssSubscript : ssSuperscript;
    }
    return 5;
  }
  // Four characters between brackets: </sub>, </sup>, or an unknown tag that
  // is dropped.
  if (i + 5 < L && s[i + 5] == U'>') {
    if (MatchesAt(s, i + 1, U"/SUB>") || MatchesAt(s, i + 1, U"/SUP>")) {
      FontSize = DefaultSize;
      LowerBaseline = 0;
      SubStyle = ssNormal;
    }
    return 6;
  }
  if (i + 7 < L && UpCase(s[i + 1]) == U'N') {
    if (!MatchesAt(s, i + 1, U"NOWRAP>")) return 0;
    NoWrap = true;
    return 8;
  }
  if (i + 1 < L && UpCase(s[i + 1]) == U'S') {
    if (!MatchesAt(s, i + 1, U"STRIKE>")) return 0;
    Style.Include(fsStrikeOut);
    return 8;
  }
  if (i + 1 < L && s[i + 1] == U'/') {
    if (i + 3 < L && s[i + 3] == U'>') return 0;  // </x> with a letter other than b, i, u
    if (MatchesAt(s, i + 2, U"STRIKE>")) {
      Style.Exclude(fsStrikeOut);
      return 9;
    }
    if (MatchesAt(s, i + 2, U"NOWRAP>")) {
      NoWrap = false;
      return 9;
    }
    if (MatchesAt(s, i + 2, U"FONT>")) {
      Color = DefaultColor;
      return 7;
    }
    return 0;
  }
  if (MatchesAt(s, i + 1, U"FONT COLOR")) return ApplyFontColor(s, i);
  return 0;
}

int TkboHTMLTagsList::ApplyFontColor(std::u32string_view s, size_t i) {
  // The value follows the first "=" behind the name, after any spaces, and
  // runs to the next ">" or the end of the line.
  size_t start = s.find(U'=', i + 11);
  if (start == std::u32string_view::npos) return 0;
  start = s.find_first_not_of(U' ', start + 1);
  if (start == std::u32string_view::npos) return 0;
  const size_t close = s.find(U'>', start);
  const size_t end = close == std::u32string_view::npos ? s.size() : close;
  TColor color;
  if (!ValueToColor(s.substr(start, end - start), color)) return 0;
  Color = color;
  return int(close == std::u32string_view::npos ? end - i : close + 1 - i);
}

void TkboHTMLTagsList::AddTag() {
  TkboHTMLTag& r = AppendRecord();
  r.Position = Position;
  r.FontSize = FontSize;
  r.Style = Style;
  r.Color = Color;
  r.LowerBaseline = LowerBaseline;
  r.NoWrap = NoWrap;
  r.SubStyle = SubStyle;
  r.Reduced = FontSize != DefaultSize;
  // Runs continue across line ends: the first record of a line compares with
  // the last one of the line before.
  if (!TagsEnabled) {
    r.SameRun = true;
  } else if (const TkboHTMLTag* p = PrevTag()) {
    r.SameRun = Style == p->Style && Color == p->Color && FontSize == p->FontSize &&
                LowerBaseline == p->LowerBaseline && NoWrap == p->NoWrap;
  } else {
    r.SameRun = Style == DefaultStyle && Color == DefaultColor && FontSize == DefaultSize;
  }
}

void TkboHTMLTagsList::NewLine() {
  if (!FLines.empty()) FLines.push_back(std::make_unique<TkboHTMLTags>());
}

void TkboHTMLTagsList::SplitLine(int keepCount, bool addBreak) { SplitLines({TSplit{keepCount, addBreak}}); }

void TkboHTMLTagsList::SplitLines(const std::vector<TSplit>& splits) {
  if (FLines.empty() || splits.empty()) return;
  // The records of the last line, cut into consecutive lines from Start on.
  std::vector<TkboHTMLTag> records = std::move(FLines.back()->FItems);
  FLines.pop_back();
  size_t start = 0;
  for (const TSplit& split : splits) {
    const size_t keepCount = size_t(std::max(split.KeepCount, 0));
    if (records.size() - start <= keepCount) continue;
    auto& old = FLines.emplace_back(std::make_unique<TkboHTMLTags>())->FItems;
    old.assign(records.begin() + std::ptrdiff_t(start), records.begin() + std::ptrdiff_t(start + keepCount));
    start += keepCount;
    if (keepCount > 0) {
      const TkboHTMLTag last = old.back();
      if (split.AddBreak)
        old.emplace_back().Assign(last);
      else if (records[start].SameRun)
        records[start].Assign(last);
    }
  }
  auto& rest = FLines.emplace_back(std::make_unique<TkboHTMLTags>())->FItems;
  if (start == 0)
    rest = std::move(records);
  else
    rest.assign(records.begin() + std::ptrdiff_t(start), records.end());
}

TkboHTMLTags& TkboHTMLTagsList::Items(int index) {
  return const_cast<TkboHTMLTags&>(std::as_const(*this).Items(index));
}

const TkboHTMLTags& TkboHTMLTagsList::Items(int index) const {
  if (index < 0 || index >= Count())
    throw EListError(QStringLiteral("List index (%1) out of bounds").arg(index));
  return *FLines[size_t(index)];
}

TkboHTMLTag* TkboHTMLTagsList::PrevTag() {
  if (FLines.empty()) return nullptr;
  std::vector<TkboHTMLTag>& last = FLines.back()->FItems;
  if (last.size() >= 2) return &last[last.size() - 2];
  if (FLines.size() >= 2) {
    std::vector<TkboHTMLTag>& before = FLines[FLines.size() - 2]->FItems;
    if (!before.empty()) return &before.back();
  }
  return nullptr;
}

TkboHTMLTag& TkboHTMLTagsList::AppendRecord() {
  if (FLines.empty()) FLines.push_back(std::make_unique<TkboHTMLTags>());
  return FLines.back()->FItems.emplace_back();
}

TkboHTMLTagsList::TMark TkboHTMLTagsList::Mark() const { return {Count(), *this}; }

void TkboHTMLTagsList::Restore(const TMark& mark) {
  if (Count() > mark.Lines) FLines.resize(size_t(mark.Lines));
  static_cast<TkboHTMLTagState&>(*this) = mark.State;
}
