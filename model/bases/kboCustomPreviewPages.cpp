#include "model/bases/kboCustomPreviewPages.h"

#include <set>

#include "model/bases/kboCustomPreview.h"
#include "model/report/kboReport.h"
#include "platform/kernel/kboClassBuilder.h"

TkboPreviewPagesClass kboPreviewPagesClass = nullptr;

KBO_CLASS_INFO(TkboCustomOutline, c) {}
KBO_CLASS_INFO(TkboCustomPreviewPages, c) {}

TkboCustomEngine* TkboCustomOutline::GetEngine() const { return FPreviewPages->Engine(); }

namespace {

// The stores that exist; the program runs them on one thread.
std::set<TkboCustomPreviewPages*>& LiveStores() {
  static std::set<TkboCustomPreviewPages*> stores;
  return stores;
}

}  // namespace

TkboCustomPreviewPages::TkboCustomPreviewPages(TkboReport* report, TkboOutlineClass outlineClass)
    : FReport(report), FOutline(outlineClass(this)) {
  LiveStores().insert(this);
}

TkboCustomPreviewPages::~TkboCustomPreviewPages() {
  LiveStores().erase(this);
  TkboCustomPreview::ForgetPreviewPages(this);
  if (FReport) FReport->ForgetPreviewPages(this);
}

void TkboCustomPreviewPages::ForgetReport(const TkboReport* report) {
  // A store lent to another report has that report's engine, which goes
  // with it.
  const TkboCustomEngine* engine = report->Engine();
  for (TkboCustomPreviewPages* store : LiveStores()) {
    if (store->FReport == report) store->FReport = nullptr;
    if (engine && store->FEngine == engine) store->FEngine = nullptr;
  }
}
