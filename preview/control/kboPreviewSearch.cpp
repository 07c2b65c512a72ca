/*
 * Finds the next text record of a page picture that holds the sought text, resuming after the last
 * hit through the shared state.
 */
#include "preview/control/kboPreviewSearch.h"

#include "pages/vector/lmf4.h"
#include "platform/kernel/kboClasses.h"

TkboSearchState kboSearch;

bool kboSearchInMetafile(TlmfImage* picture) {
  const QString s = kboSearch.CaseSensitive ? kboSearch.Text : kboSearch.Text.toUpper();
  const TlmfList* records = picture->Records();
  for (int i = 0; i < records->Count(); ++i) {
    if (const auto* text = kbo::As<TlmfText>(records->Items(i))) {
      const QString t = kboSearch.CaseSensitive ? text->Text() : text->Text().toUpper();
      kboSearch.Found = !s.isEmpty() && t.contains(s);
      // A repeated search rescans from record 0, so earlier hits match again: with LastFound 4,
      // records 0 to 4 are passed over and 5 is the first that can count.
      if (kboSearch.Found && kboSearch.RecordIndex > kboSearch.LastFound) {
        kboSearch.FoundRect = text->TextBounds();
        kboSearch.LastFound = kboSearch.RecordIndex++;
        return true;
      }
      kboSearch.Found = false;
    }
    ++kboSearch.RecordIndex;
  }
  kboSearch.Found = false;
  return false;
}
