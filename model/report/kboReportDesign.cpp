// Opening the designer on a report. The designer layer installs its window
// class at start-up; a program without it (the viewer) opens nothing.
#include <QCoreApplication>
#include <QPointer>

#include "model/bases/kboCustomDesigner.h"
#include "model/data/kboDataSet.h"
#include "model/report/kboReport.h"
#include "model/util/kboModalWindow.h"
#include "script/core/zq_iinterpreter.h"

namespace {

// Database datasets set themselves up for the designer's data tree.
void PrepareDataSets(const TkboReport& report) {
  for (TkboComponent* c : report.AllObjects())
    if (auto* dataSet = kbo::As<TkboCustomDBDataSet>(c)) dataSet->PrepareObject();
}

void SendStart(TkboCustomDesigner* designer) {
  QEvent start(kboDesignerStartEvent());
  QCoreApplication::sendEvent(designer, &start);
}

}  // namespace

bool TkboReport::CanOpenDesigner() const { return kboDesignerClass && !FDesigner; }

TkboCustomDesigner* TkboReport::OpenDesigner(bool previewDesigner) {
  TkboCustomDesigner* designer = kboDesignerClass(nullptr, this, previewDesigner);
  SetDesigner(designer);
  return designer;
}

void TkboReport::ShowDesignerModal(TkboCustomDesigner* designer) {
  kboShowModalWindow(designer);
  SetDesigner(nullptr);
}

void TkboReport::DesignReport(bool modal, bool mdiChild) {
  if (!CanOpenDesigner()) return;
  // The viewer has no MDI frame: an MDI child opens as a window of its own.
  Q_UNUSED(mdiChild);
  FScript->ClearItems(this);
  PrepareDataSets(*this);
  SetModified(false);
  TkboCustomDesigner* designer = OpenDesigner(false);
  SendStart(designer);
  if (modal) {
    ShowDesignerModal(designer);
  } else {
    designer->setAttribute(Qt::WA_DeleteOnClose);
    designer->setAttribute(Qt::WA_QuitOnClose);
    designer->show();
  }
}

void TkboReport::CloseDesigner() {
  QPointer<TkboCustomDesigner> designer = FDesigner;
  SetDesigner(nullptr);
  delete designer.data();
}

void TkboReport::DesignReportInPanel(QWidget* panel) {
  if (!CanOpenDesigner()) return;
  FScript->ClearItems(this);
  PrepareDataSets(*this);
  SetModified(false);
  TkboCustomDesigner* designer = OpenDesigner(false);
  designer->SetHostForm(panel->window());
  SendStart(designer);
  designer->FormShow();
  // The window keeps nothing of its own on screen; it lives on, hidden, as
  // the designer the controls belong to.
  while (QWidget* control = designer->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    control->setParent(panel);
    control->show();
  }
}

void TkboReport::DesignReportFromEditor(void* host, TObject* editor) {
  if (!kboDesignerClass) return;
  if (FDesigner) {
    FDesigner->activateWindow();
    return;
  }
  if (!host || !editor || editor->ClassName() != QLatin1String("TkboReportEditor")) return;
  PrepareDataSets(*this);
  ShowDesignerModal(OpenDesigner(false));
}

bool TkboReport::DesignPreviewPage() {
  if (!CanOpenDesigner()) return false;
  SetModified(false);
  ShowDesignerModal(OpenDesigner(true));
  return Modified();
}
