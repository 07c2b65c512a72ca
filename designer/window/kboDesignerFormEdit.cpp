// The edit commands: undo and redo by snapshots, the clipboard, deleting,
// editing and grouping the selection, selecting all or the same type, and
// the drawing order.
#include <QScrollBar>

#include "designer/clipboard/kboClipboard.h"
#include "designer/seams/kboToolWindows.h"
#include "designer/undo/kboUndoBuffer.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/workspace/kboReportWorkspace.h"
#include "model/data/kboDialogComponent.h"
#include "model/report/kboBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "ui_kboDesignerForm.h"

// ---- Undo and redo

void TkboDesignerForm::UndoCmdExecute() {
  if (!Page()) {
    if (FCodeWindow) FCodeWindow->Undo();
    return;
  }
  LoadHistory(true);
}

void TkboDesignerForm::RedoCmdExecute() { LoadHistory(false); }

// Neither takes a snapshot of its own: the buffer's entries only move.
void TkboDesignerForm::LoadHistory(bool undo) {
  // A script typed since the last change goes into the redo snapshot.
  if (undo && FCodeWindow) Report()->SetScriptText(&FCodeWindow->GetLines());
  const QStringList selected = FCore->SelectionNames();
  const int vert = FUi->ScrollBox->verticalScrollBar()->value();
  const int horz = FUi->ScrollBox->horizontalScrollBar()->value();
  // An empty history loads nothing and only reloads the pages.
  const bool any = undo ? FCore->UndoBuffer().UndoCount() > 1 : FCore->UndoBuffer().RedoCount() > 0;
  const bool preparedPage = IsPreviewDesigner() && Page();
  const int index = preparedPage ? 1 : PageIndex();
  RunLocked([&] {
    if (any && preparedPage) {
      ReplacePreparedPage(undo);
    } else if (any && undo) {
      FCore->UndoBuffer().AddRedo(Report());
      FCore->UndoBuffer().GetUndo(Report());
    } else if (any) {
      FCore->UndoBuffer().GetRedo(Report());
      FCore->UndoBuffer().AddUndo(Report());
    }
    if (!preparedPage && FCodeWindow) FCodeWindow->SetLines(*Report()->GetScriptText());
    ReloadPages(index);
  });
  FUi->ScrollBox->verticalScrollBar()->setValue(vert);
  FUi->ScrollBox->horizontalScrollBar()->setValue(horz);
  if (const QList<TkboComponent*> again = FCore->ObjectsNamed(selected); Page() && !again.isEmpty()) {
    SelectedObjects() = again;
    DoSelectionChanged(this);
  }
  // The document now differs from the file saved.
  if (undo && !Modified()) FUi->SaveCmd->setEnabled(IsOperationAllowed(drDontSaveReport));
  FUi->UndoCmd->setEnabled(FCore->UndoBuffer().UndoCount() > 1);
  FUi->RedoCmd->setEnabled(FCore->UndoBuffer().RedoCount() > 0 && Page());
}

// The snapshot is a page: a new page of the same kind takes it and the
// report's place of the old one, which goes.
void TkboDesignerForm::ReplacePreparedPage(bool undo) {
  TkboPage* old = Page();
  kbo::Owned<TkboReportPage> page(kbo::As<TkboDMPPage>(old)
                                      ? static_cast<TkboReportPage*>(kbo::Create<TkboDMPPage>(nullptr))
                                      : kbo::Create<TkboReportPage>(nullptr));
  if (undo) {
    FCore->UndoBuffer().AddRedo(old);
    FCore->UndoBuffer().GetUndo(page.get());
  } else {
    FCore->UndoBuffer().GetRedo(page.get());
    FCore->UndoBuffer().AddUndo(page.get());
  }
  // A snapshot holds no name of its own.
  const QString name = old->Name();
  TkboCustomDesigner::SetPage(nullptr);
  TObject::Free(old);
  page->SetName(name);
  page->SetParent(Report());
  TkboCustomDesigner::SetPage(page.release());
}

// ---- Clipboard

void TkboDesignerForm::CopyCmdExecute() {
  if (!Page()) {
    if (FCodeWindow) FCodeWindow->CopyToClipboard();
    return;
  }
  FDesignerClipboard->Copy();
  UpdatePasteState();
}

void TkboDesignerForm::CutCmdExecute() {
  if (!Page()) {
    if (FCodeWindow) FCodeWindow->CutToClipboard();
    return;
  }
  FDesignerClipboard->Copy();
  FWorkspace->Model().DeleteObjects();
  if (FInspector) FInspector->SetObjects(kboAsObjects(Objects()));
  SetModified(true);
}

void TkboDesignerForm::PasteCmdExecute() {
  if (!Page()) {
    if (FCodeWindow) FCodeWindow->PasteFromClipboard();
    return;
  }
  FDesignerClipboard->Paste();
  auto& model = static_cast<TDesignerWorkspace*>(FWorkspace)->Model();
  model.UpdateSelection();
  if (FInspector) {
    FInspector->SetObjects(kboAsObjects(Objects()));
    FInspector->SetSelectedObjects(kboAsObjects(SelectedObjects()));
    UpdateInspector();
  }
  TkboComponent* first = SelectedObjects().value(0);
  // Dialog pages take their pasted objects where they are.
  if (kbo::As<TkboDialogComponent>(first) || kbo::As<TkboDialogControl>(first))
    SetModified(true);
  else if (first && first != Page())
    // The objects follow the mouse; the click that places them records the change.
    model.StartPasteDrag();
}

// ---- Delete, edit, group

void TkboDesignerForm::DeleteCmdExecute() {
  if (Page()) FWorkspace->Model().DeleteObjects();
}

void TkboDesignerForm::EditCmdExecute() {
  if (Page()) FWorkspace->Model().EditObject();
}

// Grouping is a change like any other: it is recorded and asked about.
void TkboDesignerForm::GroupCmdExecute() {
  if (!Page()) return;
  FWorkspace->Model().GroupSelection();
  SetModified(true);
  FWorkspace->update();
}

void TkboDesignerForm::UngroupCmdExecute() {
  if (!Page()) return;
  FWorkspace->Model().UngroupSelection();
  SetModified(true);
  FWorkspace->update();
}

// ---- Selecting

void TkboDesignerForm::SelectAllCmdExecute() {
  if (!Page()) {
    if (FCodeWindow) FCodeWindow->SelectAll();
    return;
  }
  TkboComponent* scope = Page();
  if (SelectedObjects().size() == 1) {
    TkboComponent* only = SelectedObjects().first();
    if (kbo::As<TkboBand>(only))
      scope = only;
    else if (only && kbo::As<TkboBand>(only->Parent()))
      scope = only->Parent();
  }
  if (!scope->Objects().isEmpty()) SelectedObjects() = scope->Objects();
  DoSelectionChanged(this);
}

void TkboDesignerForm::SelectAllOfTypeCmdExecute(bool onPage) {
  if (!Page() || SelectedObjects().size() != 1) return;
  TkboComponent* only = SelectedObjects().first();
  TkboComponent* scope = onPage ? Page() : only->Parent();
  if (!scope) return;
  SelectedObjects().clear();
  for (TkboComponent* c : scope->AllObjects())
    if (&c->ClassType() == &only->ClassType()) SelectedObjects() << c;
  DoSelectionChanged(this);
}

// ---- Drawing order

void TkboDesignerForm::BringToFrontCmdExecute() { ReorderSelection(true); }
void TkboDesignerForm::SendToBackCmdExecute() { ReorderSelection(false); }

void TkboDesignerForm::ReorderSelection(bool toFront) {
  if (!Page()) return;
  for (TkboComponent* c : QList<TkboComponent*>(SelectedObjects())) {
    TkboComponent* parent = c->Parent();
    if (!parent || !kbo::As<TkboReportComponent>(c) || c->Restrictions().Contains(rfDontMove)) continue;
    parent->MoveChild(c, toFront ? parent->Objects().size() : 0);
  }
  UpdateObjects();
  SetModified(true);
}
