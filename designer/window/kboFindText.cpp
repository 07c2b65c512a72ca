#include "designer/window/kboFindText.h"

#include <QList>
#include <algorithm>

#include "platform/kernel/kboStringList.h"

namespace {

// A text in case folding, with the character each folded unit came from.
struct TFolded {
  QString Text;
  QList<int> Source;  // per UTF-16 unit of Text: the character index in the original
  QList<int> Units;   // per character of the original: its first UTF-16 unit in the original
};

TFolded Fold(const QString& text, bool caseSensitive) {
  TFolded folded;
  int character = 0;
  for (qsizetype i = 0; i < text.size(); ++character) {
    const qsizetype width = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString unit = text.mid(i, width);
    // Upper then lower case: the full mappings, so that "ß" and "SS" meet.
    const QString piece = caseSensitive ? unit : unit.toUpper().toLower();
    folded.Text += piece;
    for (qsizetype k = 0; k < piece.size(); ++k) folded.Source << character;
    folded.Units << int(i);
    i += width;
  }
  folded.Units << int(text.size());
  return folded;
}

// Whether unit Index of the folded text starts its character's piece.
bool StartsCharacter(const TFolded& folded, qsizetype index) {
  return index == 0 || index >= folded.Source.size() || folded.Source[index - 1] != folded.Source[index];
}

// The first match of Needle (folded already) at character From or later.
TkboTextMatch FindIn(const TFolded& haystack, const QString& needle, int from) {
  if (needle.isEmpty()) return {};
  qsizetype at = haystack.Source.indexOf(std::max(from, 0));
  while (at >= 0 && (at = haystack.Text.indexOf(needle, at)) >= 0) {
    const qsizetype end = at + needle.size();
    // A match must take whole characters of the original.
    if (StartsCharacter(haystack, at) && StartsCharacter(haystack, end)) {
      const int start = haystack.Source[at];
      const int stop = end < haystack.Source.size() ? haystack.Source[end] : int(haystack.Units.size()) - 1;
      return {start, stop - start};
    }
    ++at;
  }
  return {};
}

}  // namespace

TkboTextMatch kboFindText(const QString& text, const QString& find, bool caseSensitive, int from) {
  if (find.isEmpty()) return {};
  return FindIn(Fold(text, caseSensitive), Fold(find, caseSensitive).Text, from);
}

bool kboTextContains(const QString& text, const QString& find, bool caseSensitive) {
  return kboFindText(text, find, caseSensitive).Start >= 0;
}

QString kboReplaceText(const QString& text, const QString& find, const QString& replacement,
                       bool caseSensitive) {
  const TFolded haystack = Fold(text, caseSensitive);
  const QString needle = Fold(find, caseSensitive).Text;
  const QList<int>& units = haystack.Units;
  QString result;
  int done = 0;
  for (TkboTextMatch m = FindIn(haystack, needle, 0); m.Start >= 0;
       m = FindIn(haystack, needle, m.Start + std::max(m.Length, 1))) {
    result += text.mid(units[done], units[m.Start] - units[done]) + replacement;
    done = m.Start + m.Length;
  }
  return result + text.mid(units[done]);
}

QString kboScriptText(const TStrings& lines) { return lines.ToQStringList().join(u'\n'); }

QPoint kboScriptPoint(const TStrings& lines, int offset) {
  int line = 0;
  for (; line < lines.Count() - 1; ++line) {
    const int length = int(lines[line].toUcs4().size());
    if (offset <= length) break;
    offset -= length + 1;
  }
  return {offset + 1, line + 1};
}

int kboScriptOffset(const TStrings& lines, QPoint point) {
  int offset = 0;
  for (int line = 0; line < point.y() - 1 && line < lines.Count(); ++line)
    offset += int(lines[line].toUcs4().size()) + 1;
  const int length = point.y() - 1 < lines.Count() ? int(lines[point.y() - 1].toUcs4().size()) : 0;
  return offset + std::clamp(point.x() - 1, 0, length);
}
