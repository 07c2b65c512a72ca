/*
 * Keeps one resumable walk per class, so asking about another page restarts it.
 */
#include "engine/kboPageBands.h"

#include "model/report/kboBand.h"
#include "model/report/kboPage.h"

TkboBand* TkboPageBands::Find(const TkboReportPage* page, const kbo::ClassInfo& bandClass) {
  if (!page) return nullptr;
  const QList<TkboComponent*>& objects = page->Objects();
  TFound& found = FFound[&bandClass];
  // The remembered band must still stand at its index, checked against the size first.
  const bool same = found.Page == page && found.Scanned <= objects.size() &&
                    (!found.Band || (found.Index < objects.size() && objects[found.Index] == found.Band));
  if (!same) found = {page, 0, -1, nullptr};
  if (found.Band) return found.Band;
  for (; found.Scanned < objects.size(); ++found.Scanned)
    if (objects[found.Scanned]->InheritsFrom(bandClass)) {
      found.Index = found.Scanned;
      found.Band = kbo::As<TkboBand>(objects[found.Scanned]);
      // The break skips the loop's increment, so the match is counted here.
      ++found.Scanned;
      break;
    }
  return found.Band;
}
