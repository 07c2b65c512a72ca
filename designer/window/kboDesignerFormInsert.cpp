// Objects the workspace placed are made here; a double click edits one.
#include <QAction>

#include "designer/format/kboSampleFormat.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/workspace/kboReportWorkspace.h"
#include "model/bases/kboRegistries.h"
#include "model/data/kboDialogComponent.h"
#include "model/objects/kboLineView.h"
#include "model/objects/kboMemoView.h"
#include "model/propedit/kboPropertyEditor.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/report/kboSubreport.h"
#include "ui_kboDesignerForm.h"

namespace {

// Left and top inside, right and bottom edges not beyond.
bool Contains(const TkboComponent* outer, const TkboComponent* inner) {
  const double l = outer->AbsLeft(), t = outer->AbsTop();
  const double il = inner->AbsLeft(), it = inner->AbsTop();
  return il >= l && it >= t && il + inner->Width() <= l + outer->Width() &&
         it + inner->Height() <= t + outer->Height();
}

// The new page takes the paper of the page the subreport was drawn on;
// orientation first, since it swaps the sizes.
void CopyPaper(TkboReportPage& to, const TkboReportPage& from) {
  to.SetOrientation(from.Orientation());
  to.SetSizeAndDimensions(from.PaperSize(), from.PaperWidth(), from.PaperHeight());
  to.LeftMargin = from.LeftMargin;
  to.RightMargin = from.RightMargin;
  to.TopMargin = from.TopMargin;
  to.BottomMargin = from.BottomMargin;
  to.Bin = from.Bin;
  to.BinOtherPages = from.BinOtherPages;
  to.SetColumns(from.Columns());
  to.ColumnWidth = from.ColumnWidth;
  to.SetColumnPositions(from.ColumnPositions());
  to.PrintOnPreviousPage = from.PrintOnPreviousPage;
  to.MirrorMargins = from.MirrorMargins;
  to.EndlessWidth = from.EndlessWidth;
  to.EndlessHeight = from.EndlessHeight;
  to.LargeDesignHeight = from.LargeDesignHeight;
  to.Duplex = from.Duplex;
}

}  // namespace

void TkboDesignerForm::DoInsert() {
  TDesignerWorkspaceModel& model = static_cast<TDesignerWorkspace*>(FWorkspace)->Model();
  // Setting the next insertion overwrites the record.
  const TkboInsertion n = model.Insertion();
  if (!IsOperationAllowed(drDontInsertObject) || n.Top < 0) {
    model.SetInsertion(nullptr, 0, 0, 0);
    PressSelectTool();
    return;
  }
  TkboPage* page = Page();
  if (!page || !n.ComponentClass || (n.Width == 0 && n.Height == 0)) return;
  // Until it is in the lists, a failure frees the object again.
  kbo::Owned<TkboComponent> made(TkboComponent::CreateForDesigner(*n.ComponentClass, page, n.Flags));
  TkboComponent* obj = made.get();
  obj->SetBounds(n.Left, n.Top, n.Width, n.Height);
  obj->CreateUniqueName();

  if (kbo::As<TkboCustomLineView>(obj)) {
    model.SetInsertion(n.ComponentClass, n.Flags, n.DefaultWidth, n.DefaultHeight);
  } else {
    model.SetInsertion(nullptr, 0, 0, 0);
    const QAction* text = ObjectButton(QStringLiteral("TextToolB"));
    if (!text || !text->isChecked()) PressSelectTool();
  }
  if (auto* memo = kbo::As<TkboCustomMemoView>(obj)) {
    SampleFormat()->ApplyTo(memo);
    if (kbo::As<TkboDataPage>(page)) memo->SetWysiwyg(false);
  }
  const bool subreport = kbo::As<TkboSubreport>(obj) != nullptr;
  if (subreport && !AddSubreportPage(obj, page)) return;

  made.release();
  bool taken = false;
  for (TkboComponent* c : Objects())
    if (c != obj && c->ComponentStyle().Contains(csContainer) && Contains(c, obj) && c->AcceptChild(obj)) {
      taken = true;
      break;
    }
  if (!taken) {
    Objects().append(obj);
    model.PutIntoBands({obj});
  }
  SelectedObjects() = {obj};
  if (const TkboDesigner* options = kboDesignerOptions(); options && options->OnInsertObject)
    options->OnInsertObject(obj);
  SetModified(true);
  if (subreport) {
    ReloadPages(Report()->PagesCount() - 1);
  } else if (FCore->Settings().EditAfterInsert && !kbo::As<TkboDialogControl>(obj) &&
             !kbo::As<TkboDialogComponent>(obj)) {
    DoEdit();
  }
  if (FWorkspace->isVisible()) FWorkspace->setFocus();
}

// The new-page command adds the page; where it adds none (a restriction,
// prepared-page mode) the subreport is refused, so that it never binds a
// page that is there already, its own included.
bool TkboDesignerForm::AddSubreportPage(TkboComponent* subreport, TkboPage* source) {
  auto* from = kbo::As<TkboReportPage>(source);
  const int before = Report()->PagesCount();
  if (from && FUi->NewPageCmd->isEnabled()) FUi->NewPageCmd->trigger();
  if (Report()->PagesCount() <= before) return false;
  auto* to = kbo::As<TkboReportPage>(Report()->Pages(Report()->PagesCount() - 1));
  if (!to) return false;
  kbo::As<TkboSubreport>(subreport)->SetPage(to);
  CopyPaper(*to, *from);
  return true;
}

void TkboDesignerForm::DoEdit() {
  TkboComponent* f = SelectedObjects().value(0);
  if (!f || f->Restrictions().Contains(rfDontEdit)) return;
  kbo::Owned<TkboComponentEditor> editor(kboComponentEditors().GetComponentEditor(f, this, nullptr));
  if (!editor || !editor->HasEditor() || !editor->Edit()) return;
  SetModified(true);
  if (f == Page()) UpdatePageDimensions();
}
