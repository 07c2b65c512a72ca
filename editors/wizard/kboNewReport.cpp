#include "editors/wizard/kboNewReport.h"

#include "designer/window/kboDesignerForm.h"
#include "platform/kernel/kboScopeGuard.h"

bool kboMayReplaceReport(TkboCustomDesigner& designer) {
  auto* form = dynamic_cast<TkboDesignerForm*>(&designer);
  return !form || form->CheckModified(true);
}

void kboRebuildReport(TkboCustomDesigner& designer, const std::function<void()>& step) {
  const auto run = [&] {
    const kbo::ScopeGuard reload([&] { designer.ReloadReport(); });
    step();
  };
  if (auto* form = dynamic_cast<TkboDesignerForm*>(&designer)) {
    form->RunLocked(run);
  } else {
    designer.Lock();
    run();
  }
}
