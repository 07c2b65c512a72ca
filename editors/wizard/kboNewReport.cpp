/*
 * Asks whether the current report may be replaced, and runs a rebuilding step that ends with a
 * reload. Without designer services there is no question.
 */
#include "editors/wizard/kboNewReport.h"

#include "designer/seams/kboDesignerServices.h"
#include "model/bases/kboCustomDesigner.h"
#include "platform/kernel/kboScopeGuard.h"

bool kboMayReplaceReport(TkboCustomDesigner& designer) {
  TkboDesignerServices* services = kboDesignerServices(&designer);
  return !services || services->CheckModified(true);
}

void kboRebuildReport(TkboCustomDesigner& designer, const std::function<void()>& step) {
  const auto run = [&] {
    // The guard reloads on leaving the scope, even when the step throws.
    const kbo::ScopeGuard reload([&] { designer.ReloadReport(); });
    step();
  };
  if (TkboDesignerServices* services = kboDesignerServices(&designer)) {
    services->RunLocked(run);
  } else {
    designer.Lock();
    run();
  }
}
