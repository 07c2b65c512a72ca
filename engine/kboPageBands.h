// The first band of a class on a page, as TkboReportPage::FindBand answers,
// asked for every band the engine prints. During a run a page only gains
// objects at its end, so a page is walked once per class, and later only
// over what it gained; a page that changed otherwise is walked again.
#pragma once

#include <QHash>

#include "platform/kernel/kboClasses.h"

class TkboBand;
class TkboReportPage;

class TkboPageBands {
 public:
  TkboBand* Find(const TkboReportPage* page, const kbo::ClassInfo& bandClass);
  // Forgets every page: a run starts on templates that may have changed.
  void Clear() { FFound.clear(); }

 private:
  struct TFound {
    const TkboReportPage* Page = nullptr;
    qsizetype Scanned = 0;  // the objects walked from the front
    qsizetype Index = -1;   // of Band in the page's objects
    TkboBand* Band = nullptr;
  };
  QHash<const kbo::ClassInfo*, TFound> FFound;
};
