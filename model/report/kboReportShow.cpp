// Showing a report in a preview, and printing and exporting its prepared
// pages.
#include <QTimer>

#include "model/bases/kboCustomPreview.h"
#include "model/bases/kboCustomPreviewForm.h"
#include "model/bases/kboCustomPreviewPages.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPreviewOptions.h"
#include "model/report/kboReport.h"
#include "model/report/kboReportNesting.h"
#include "model/util/kboModalWindow.h"

void TkboReport::ShowReport(bool clearLastReport) {
  if (Preparing()) return;
  const bool nested = kboReportCalledFromARun();
  TakeCallerNesting();
  if (clearLastReport && FPreviewPages) FPreviewPages->Clear();
  // Shown from the script of an unattended run, the report is prepared at
  // once and shown to nobody: no window waits for a user, none is left
  // open, and what went wrong is the caller's error.
  if (nested && FEngineOptions->Unattended()) {
    if (!PrepareReport(false) && FErrors.Count() > 0) throw Exception(FErrors.Strings(0));
    return;
  }
  if (!FOldStyleProgress) {
    // The preview exists before the run starts and shows its progress.
    FTimer->start();
    ShowPreparedReport();
  } else if (PrepareReport(false)) {
    ShowPreparedReport();
  }
}

void TkboReport::ShowPreparedReport() {
  FPreviewForm = nullptr;
  if (FPreview) {
    FPreview->Init(this, FPreviewPages);
    // Status texts still reach the control's window.
    FPreviewForm = FPreview->PreviewForm();
    return;
  }
  if (!kboPreviewFormClass)
    throw Exception(QStringLiteral("There is no preview window to show the report in"));
  TkboCustomPreviewForm* form = kboPreviewFormClass();
  QWidget* window = form->Window();
  try {
    FPreviewForm = FOwnPreviewForm = window;
    // Both references clear themselves when the window goes.
    FPreview = form->Preview();
    FPreview->SetReport(this);
    FPreview->SetPreviewPages(FPreviewPages);
    form->Init();
    if (OnPreview) OnPreview(this);
  } catch (...) {
    delete window;
    throw;
  }
  if (FPreviewOptions->Modal) {
    kboShowModalWindow(window);
    FPreviewForm = nullptr;
  } else {
    form->FreeOnClose = true;
    window->show();
  }
}

bool TkboReport::Print() { return FPreviewPages && FPreviewPages->Print(); }

bool TkboReport::Export(TkboCustomExportFilter* filter) {
  return FPreviewPages && FPreviewPages->Export(filter);
}
