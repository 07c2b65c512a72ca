// The state of the text search, one for the whole program: every preview
// seeks the same text with the same case flag, so F3 in one repeats a search
// begun in another. Where a search goes on (its page and the picture drawn
// from it) belongs to each workspace.
#pragma once

#include <QString>

#include "platform/kernel/kboTypes.h"

class TlmfImage;

struct TkboSearchState {
  QString Text;
  // Otherwise both sides are upper-cased first.
  bool CaseSensitive = false;
  // The last search ended on a hit; the workspaces paint it inverted.
  bool Found = false;
  // Bounds of the text piece of the hit, in unscaled page pixels.
  TRect FoundRect;
  // Running number of the record being examined on the current page; every
  // record counts, text or not.
  int RecordIndex = 0;
  // Record number of the last hit on the current page; -1: none.
  int LastFound = -1;
};

extern TkboSearchState kboSearch;

// Scans the records of one page picture in drawing order, numbering them on
// from kboSearch.RecordIndex, for the first text piece after the last hit
// that holds the text; answers kboSearch.Found. A piece holding the text
// twice is one hit. An empty text is never found.
bool kboSearchInMetafile(TlmfImage* picture);
