// The two parts of a hint text, as the component library splits them: the
// short part (before the first "|") shows in the hint window, the long part
// (after it) in a status bar; without a bar both are the whole text.
#pragma once

#include <QString>

inline QString GetShortHint(const QString& hint) {
  const qsizetype bar = hint.indexOf(u'|');
  return bar < 0 ? hint : hint.left(bar);
}

inline QString GetLongHint(const QString& hint) {
  const qsizetype bar = hint.indexOf(u'|');
  return bar < 0 ? hint : hint.mid(bar + 1);
}
