// The classes the engine prints, found in the class registry: every band
// and view class that can be made, and the report page; with the order in
// which the engine connects bands on a page.
#pragma once

#include <algorithm>
#include <iterator>
#include <vector>

#include "model/objects/kboView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "platform/kernel/kboClasses.h"
#include "platform/kernel/kboReflection.h"

namespace kbotest {

inline bool IsBand(const kbo::ClassInfo& c) { return c.InheritsFrom(TkboBand::StaticClassInfo()); }
inline bool IsView(const kbo::ClassInfo& c) { return c.InheritsFrom(TkboView::StaticClassInfo()); }

// Bands, views and report pages that can be made.
inline bool Printed(const kbo::ClassInfo& c) {
  if (c.IsAbstract() || &c == &TkboNullBand::StaticClassInfo()) return false;
  return IsBand(c) || IsView(c) || &c == &TkboReportPage::StaticClassInfo();
}

// Every registered class the engine prints, by name.
inline std::vector<const kbo::ClassInfo*> PrintedClasses() {
  std::vector<const kbo::ClassInfo*> classes;
  for (const kbo::ClassInfo* c : kbo::RegisteredClasses())
    if (Printed(*c)) classes.push_back(c);
  std::sort(classes.begin(), classes.end(),
            [](const kbo::ClassInfo* a, const kbo::ClassInfo* b) { return a->Name() < b->Name(); });
  return classes;
}

// Events that run a script procedure with the sender as their argument.
inline bool IsNotifyEvent(const kbo::PropInfo& p) {
  return p.IsEvent && p.SetStr && p.TypeName == QLatin1String("TkboNotifyEvent");
}

// Title, page and column headers, data header, group header, the data
// bands by level, the footers; the rest after them.
inline int BandRank(const kbo::ClassInfo& c) {
  const kbo::ClassInfo* const order[] = {
      &TkboReportTitle::StaticClassInfo(),  &TkboPageHeader::StaticClassInfo(),
      &TkboColumnHeader::StaticClassInfo(), &TkboHeader::StaticClassInfo(),
      &TkboGroupHeader::StaticClassInfo(),  &TkboMasterData::StaticClassInfo(),
      &TkboDetailData::StaticClassInfo(),   &TkboSubdetailData::StaticClassInfo(),
      &TkboDataBand4::StaticClassInfo(),    &TkboDataBand5::StaticClassInfo(),
      &TkboDataBand6::StaticClassInfo(),    &TkboGroupFooter::StaticClassInfo(),
      &TkboFooter::StaticClassInfo(),       &TkboReportSummary::StaticClassInfo(),
      &TkboColumnFooter::StaticClassInfo(), &TkboPageFooter::StaticClassInfo()};
  return int(std::find(std::begin(order), std::end(order), &c) - std::begin(order));
}

// The band classes the engine prints, in that order.
inline std::vector<const kbo::ClassInfo*> BandClasses() {
  std::vector<const kbo::ClassInfo*> bands;
  for (const kbo::ClassInfo* c : PrintedClasses())
    if (IsBand(*c)) bands.push_back(c);
  std::stable_sort(bands.begin(), bands.end(), [](const kbo::ClassInfo* a, const kbo::ClassInfo* b) {
    return BandRank(*a) < BandRank(*b);
  });
  return bands;
}

}  // namespace kbotest
