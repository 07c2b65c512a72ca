/*
 * Opens the options of a report page, shows the page behind a subreport and switches a subreport's
 * one check item.
 */
#include "designtools/components/kboPageEditors.h"

#include "designer/seams/kboDialogOpeners.h"
#include "designtools/components/kboCheckItems.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/report/kboPage.h"
#include "model/report/kboSubreport.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboPageEditor, c) {}
KBO_CLASS_INFO(TkboSubreportEditor, c) {}

namespace {

constexpr TkboCheckItem SubreportItems[] = {{0, "srParent", "PrintOnParent"}};

}  // namespace

bool TkboPageEditor::Edit() {
  auto* page = kbo::As<TkboReportPage>(Component());
  // A page that belongs to a subreport gets no options dialog.
  if (!page || page->SubReport() || !Designer()) return false;
  return kboOpenDialog(TkboDesignerDialog::ddPageOptions, *Designer(), page);
}

bool TkboSubreportEditor::Edit() {
  auto* subreport = kbo::As<TkboSubreport>(Component());
  if (subreport && subreport->Page() && Designer()) Designer()->SetPage(subreport->Page());
  return false;
}

// Execute must use the same table, as the tags have a meaning only within it.
void TkboSubreportEditor::GetMenuItems() { kboAddCheckItems(*this, SubreportItems); }

bool TkboSubreportEditor::Execute(int tag, bool checked) {
  // Only the component itself is tested and changed here, not the rest of the selection.
  if (!kboMenuMayModify(Component())) return false;
  kboApplyCheckItem(Component(), SubreportItems, tag, checked);
  return true;
}
