// The text search of the designer's find and replace, without a window.
// Without case sensitivity both sides are compared in full Unicode case
// folding ("Straße" holds "STRASSE"). An empty search text is found nowhere
// and replaces nothing. Positions count characters (code points) from 0.
#pragma once

#include <QPoint>
#include <QString>

class TStrings;

struct TkboTextMatch {
  int Start = -1;  // -1: not found
  int Length = 0;
};

// The first occurrence of Find in Text at character From or later.
TkboTextMatch kboFindText(const QString& text, const QString& find, bool caseSensitive, int from = 0);
bool kboTextContains(const QString& text, const QString& find, bool caseSensitive);
// Every occurrence replaced once, from left to right; a replacement that
// holds the search text is not searched again.
QString kboReplaceText(const QString& text, const QString& find, const QString& replacement,
                       bool caseSensitive);
// The script as one text: its lines joined by line feeds.
QString kboScriptText(const TStrings& lines);
// The column and line (from 1) of character Offset (from 0) of that text.
QPoint kboScriptPoint(const TStrings& lines, int offset);
// The character offset (from 0) of a column and line; columns past a line's
// end stay at its end.
int kboScriptOffset(const TStrings& lines, QPoint point);
