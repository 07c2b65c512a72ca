// The dialog pages of a run: shown before the first page is built, or left
// to the report script's OnRunDialogs procedure.
#include "engine/kboEngine.h"
#include "model/report/kboDialogForm.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "platform/ui/kboDialogs.h"

bool TkboEngine::RunDialogs() {
  TkboReport* report = Report();
  if (!report->OnRunDialogs.trimmed().isEmpty()) {
    // The procedure shows the pages it wants and clears its argument to
    // cancel.
    std::vector<Variant> result{Variant(true)};
    report->DoParamEvent(report->OnRunDialogs, result);
    return result.empty() || result.front().AsBoolean();
  }
  for (int i = 0; i < report->PagesCount(); ++i) {
    auto* page = kbo::As<TkboDialogPage>(report->Pages(i));
    if (!page || !page->Visible()) continue;
    page->Form()->SetBorderStyle(page->BorderStyle());
    if (page->Form()->ControlCount() > 0 && page->ShowModal() == mrCancel) return false;
  }
  return true;
}
