// The edit commands: undo and redo by snapshots, the clipboard, deleting,
// editing and grouping the selection, selecting all or the same type, and
// the drawing order. On the code page the code editor's own commands run.
#include "designer/window/kboEditCommands.h"

#include <QScrollBar>
#include <QTimer>

#include "designer/clipboard/kboClipboard.h"
#include "designer/core/kboDesignerCore.h"
#include "designer/options/kboDesigner.h"
#include "designer/seams/kboToolWindows.h"
#include "designer/undo/kboUndoBuffer.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerViews.h"
#include "designer/workspace/kboReportWorkspace.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/data/kboDialogComponent.h"
#include "model/report/kboBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/util/kboMessages.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "ui_kboDesignerForm.h"

TkboEditCommands::TkboEditCommands(TkboDesignerCore& core, TkboDesignerViews& views)
    : FCore(core), FViews(views) {}

void TkboEditCommands::Connect() {
  const auto key = [](QKeyCombination combination) { return QKeySequence(combination); };
  FViews.Commands().Actions().Make(
      FViews.MainWindow(), &FViews.Designer(),
      {{.Id = cmUndo,
        .Name = "UndoCmd",
        .CaptionKey = 2405,
        .Glyph = 13,
        .Shortcut = key(Qt::CTRL | Qt::Key_Z),
        .Handler = [this] { UndoCmdExecute(); }},
       // The common key of redo; the menu's command has none of its own.
       {.Id = cmRedo,
        .Name = "RedoCmd",
        .CaptionKey = 2406,
        .Glyph = 14,
        .Shortcut = key(Qt::CTRL | Qt::Key_Y),
        .Handler = [this] { RedoCmdExecute(); }},
       {.Id = cmCut,
        .Name = "CutCmd",
        .CaptionKey = 2407,
        .Glyph = 12,
        .Shortcut = key(Qt::CTRL | Qt::Key_X),
        .Handler = [this] { CutCmdExecute(); }},
       {.Id = cmCopy,
        .Name = "CopyCmd",
        .CaptionKey = 2408,
        .Glyph = 6,
        .Shortcut = key(Qt::CTRL | Qt::Key_C),
        .Handler = [this] { CopyCmdExecute(); }},
       {.Id = cmPaste,
        .Name = "PasteCmd",
        .CaptionKey = 2409,
        .Glyph = 7,
        .Shortcut = key(Qt::CTRL | Qt::Key_V),
        .Handler = [this] { PasteCmdExecute(); }},
       {.Id = cmGroup,
        .Name = "GroupCmd",
        .CaptionKey = 2410,
        .Glyph = 15,
        .Handler = [this] { GroupCmdExecute(); }},
       {.Id = cmUngroup,
        .Name = "UngroupCmd",
        .CaptionKey = 2411,
        .Glyph = 16,
        .Handler = [this] { UngroupCmdExecute(); }},
       {.Id = cmDelete, .Name = "DeleteCmd", .CaptionKey = 2412, .Handler = [this] { DeleteCmdExecute(); }},
       {.Id = cmSelectAll,
        .Name = "SelectAllCmd",
        .CaptionKey = 2414,
        .Shortcut = key(Qt::CTRL | Qt::Key_A),
        .Handler = [this] { SelectAllCmdExecute(); }},
       {.Id = cmSelectAllOfType,
        .Name = "SelectAllOfTypeCmd",
        .CaptionKey = 6300,
        .Handler = [this] { SelectAllOfTypeCmdExecute(false); }},
       {.Id = cmEdit, .Name = "EditCmd", .CaptionKey = 2415, .Handler = [this] { EditCmdExecute(); }},
       {.Id = cmBringToFront,
        .Name = "BringToFrontCmd",
        .CaptionKey = 2416,
        .Handler = [this] { BringToFrontCmdExecute(); }},
       {.Id = cmSendToBack, .Name = "SendToBackCmd", .CaptionKey = 2417, .Handler = [this] {
          SendToBackCmdExecute();
        }}});
}

// ---- Undo and redo

void TkboEditCommands::UndoCmdExecute() {
  if (!FCore.Page()) {
    if (FViews.CodeWindow()) FViews.CodeWindow()->Undo();
    return;
  }
  LoadHistory(true);
}

void TkboEditCommands::RedoCmdExecute() { LoadHistory(false); }

// Neither takes a snapshot of its own: the buffer's entries only move.
void TkboEditCommands::LoadHistory(bool undo) {
  // A script typed since the last change goes into the redo snapshot.
  if (undo && FViews.CodeWindow()) FCore.Report()->SetScriptText(&FViews.CodeWindow()->GetLines());
  const QStringList selected = FCore.SelectionNames();
  const int vert = FViews.Form().ScrollBox->verticalScrollBar()->value();
  const int horz = FViews.Form().ScrollBox->horizontalScrollBar()->value();
  // An empty history loads nothing and only reloads the pages.
  const bool any = undo ? FCore.UndoBuffer().UndoCount() > 1 : FCore.UndoBuffer().RedoCount() > 0;
  const bool preparedPage = FCore.IsPreviewDesigner() && FCore.Page();
  const int index = preparedPage ? 1 : FCore.PageIndex();
  TkboUndoSelection step;
  FViews.RunLocked([&] {
    if (any && preparedPage) {
      step = ReplacePreparedPage(undo);
    } else if (any && undo) {
      FCore.UndoBuffer().AddRedo(FCore.Report());
      step = FCore.UndoBuffer().GetUndo(FCore.Report());
    } else if (any) {
      step = FCore.UndoBuffer().GetRedo(FCore.Report());
      FCore.UndoBuffer().AddUndo(FCore.Report(), step);
    }
    if (!preparedPage && FViews.CodeWindow()) FViews.CodeWindow()->SetLines(*FCore.Report()->GetScriptText());
    FViews.Designer().ReloadPages(index);
  });
  FViews.Form().ScrollBox->verticalScrollBar()->setValue(vert);
  FViews.Form().ScrollBox->horizontalScrollBar()->setValue(horz);
  // The step's selection comes back: undo gives the one before the change
  // (what a deletion took, what was selected before an insertion), redo the
  // one it left (what an insertion made). Else the selection stays where
  // it is found.
  if (!FCore.SelectNamed(undo ? step.Before : step.After)) FCore.SelectNamed(selected);
  FCore.SettleSelection();
  // The document now differs from the file saved.
  if (undo && !FViews.Designer().Modified())
    FViews.Commands().Action(cmSave)->setEnabled(kboIsOperationAllowed(drDontSaveReport));
  UpdateUndoCommands();
}

void TkboEditCommands::UpdateUndoCommands() {
  FViews.Commands().Action(cmUndo)->setEnabled(FCore.UndoBuffer().UndoCount() > 1);
  FViews.Commands().Action(cmRedo)->setEnabled(FCore.UndoBuffer().RedoCount() > 0 && FCore.Page());
}

// The snapshot is a page: a new page of the same kind takes it and the
// report's place of the old one, which goes.
TkboUndoSelection TkboEditCommands::ReplacePreparedPage(bool undo) {
  TkboPage* old = FCore.Page();
  kbo::Owned<TkboReportPage> page(kbo::As<TkboDMPPage>(old)
                                      ? static_cast<TkboReportPage*>(kbo::Create<TkboDMPPage>(nullptr))
                                      : kbo::Create<TkboReportPage>(nullptr));
  TkboUndoSelection step;
  if (undo) {
    FCore.UndoBuffer().AddRedo(old);
    step = FCore.UndoBuffer().GetUndo(page.get());
  } else {
    step = FCore.UndoBuffer().GetRedo(page.get());
    FCore.UndoBuffer().AddUndo(page.get(), step);
  }
  // A snapshot holds no name of its own.
  const QString name = old->Name();
  FViews.Designer().TkboCustomDesigner::SetPage(nullptr);
  TObject::Free(old);
  page->SetName(name);
  page->SetParent(FCore.Report());
  FViews.Designer().TkboCustomDesigner::SetPage(page.release());
  return step;
}

// ---- Clipboard

void TkboEditCommands::CopyCmdExecute() {
  if (!FCore.Page()) {
    if (FViews.CodeWindow()) FViews.CodeWindow()->CopyToClipboard();
    return;
  }
  FViews.DesignerClipboard()->Copy();
  FViews.UpdatePasteState();
}

void TkboEditCommands::CutCmdExecute() {
  if (!FCore.Page()) {
    if (FViews.CodeWindow()) FViews.CodeWindow()->CutToClipboard();
    return;
  }
  FViews.DesignerClipboard()->Copy();
  FViews.Workspace()->Model().DeleteObjects();
  if (FViews.Inspector()) FViews.Inspector()->SetObjects(kboAsObjects(FCore.Objects()));
  FCore.Modify();
}

void TkboEditCommands::PasteCmdExecute() {
  if (!FCore.Page()) {
    if (FViews.CodeWindow()) FViews.CodeWindow()->PasteFromClipboard();
    return;
  }
  FViews.DesignerClipboard()->Paste();
  // Text from elsewhere may bring many: the box shows the first ones.
  QString told;
  if (const QStringList notes = FViews.DesignerClipboard()->PasteNotes(FCore.Units()); !notes.isEmpty()) {
    constexpr qsizetype shown = 20;
    told = notes.mid(0, shown).join(u'\n');
    if (notes.size() > shown) told += QStringLiteral("\n(and %1 more)").arg(notes.size() - shown);
  }
  // What was pasted stands: the box only tells what was left out or held.
  const auto tell = [told] {
    if (!told.isEmpty()) kboInfoMsg(told);
  };
  auto& model = static_cast<TDesignerWorkspace*>(FViews.Workspace())->Model();
  model.UpdateSelection();
  if (FViews.Inspector()) {
    FViews.Inspector()->SetObjects(kboAsObjects(FCore.Objects()));
    FViews.Inspector()->SetSelectedObjects(kboAsObjects(FCore.SelectedObjects()));
    FViews.Designer().UpdateInspector();
  }
  TkboComponent* first = FCore.SelectedObjects().value(0);
  // Dialog pages take their pasted objects where they are.
  if (kbo::As<TkboDialogComponent>(first) || kbo::As<TkboDialogControl>(first)) {
    FCore.Modify();
  } else if (first && first != FCore.Page()) {
    // The objects follow the mouse at once; the click that places them
    // records the change, and only then the box tells the notes: a box
    // before would take that click and the pointer's place.
    model.StartPasteDrag();
    model.OnPasteDragEnd = [this, tell] { QTimer::singleShot(0, FViews.MainWindow(), tell); };
    return;
  }
  tell();
}

// ---- Delete, edit, group

void TkboEditCommands::DeleteCmdExecute() {
  if (FCore.Page()) FViews.Workspace()->Model().DeleteObjects();
}

void TkboEditCommands::EditCmdExecute() {
  if (FCore.Page()) FViews.Workspace()->Model().EditObject();
}

// Grouping is a change like any other: it is recorded and asked about.
void TkboEditCommands::GroupCmdExecute() {
  if (!FCore.Page()) return;
  FViews.Workspace()->Model().GroupSelection();
  FCore.Modify();
  FViews.Workspace()->update();
}

void TkboEditCommands::UngroupCmdExecute() {
  if (!FCore.Page()) return;
  FViews.Workspace()->Model().UngroupSelection();
  FCore.Modify();
  FViews.Workspace()->update();
}

// ---- Selecting

void TkboEditCommands::SelectAllCmdExecute() {
  if (!FCore.Page()) {
    if (FViews.CodeWindow()) FViews.CodeWindow()->SelectAll();
    return;
  }
  TkboComponent* scope = FCore.Page();
  if (FCore.SelectedObjects().size() == 1) {
    TkboComponent* only = FCore.SelectedObjects().first();
    if (kbo::As<TkboBand>(only))
      scope = only;
    else if (only && kbo::As<TkboBand>(only->Parent()))
      scope = only->Parent();
  }
  if (!scope->Objects().isEmpty())
    FCore.SetSelection(scope->Objects());
  else
    FCore.AnnounceSelection();
}

void TkboEditCommands::SelectAllOfTypeCmdExecute(bool onPage) {
  if (!FCore.Page() || FCore.SelectedObjects().size() != 1) return;
  TkboComponent* only = FCore.SelectedObjects().first();
  TkboComponent* scope = onPage ? FCore.Page() : only->Parent();
  if (!scope) return;
  QList<TkboComponent*> selection;
  for (TkboComponent* c : scope->AllObjects())
    if (&c->ClassType() == &only->ClassType()) selection << c;
  FCore.SetSelection(selection);
}

// ---- Drawing order

void TkboEditCommands::BringToFrontCmdExecute() { ReorderSelection(true); }
void TkboEditCommands::SendToBackCmdExecute() { ReorderSelection(false); }

void TkboEditCommands::ReorderSelection(bool toFront) {
  if (!FCore.Page()) return;
  for (TkboComponent* c : QList<TkboComponent*>(FCore.SelectedObjects())) {
    TkboComponent* parent = c->Parent();
    if (!parent || !kbo::As<TkboReportComponent>(c) || c->Restrictions().Contains(rfDontMove)) continue;
    parent->MoveChild(c, toFront ? parent->Objects().size() : 0);
  }
  FViews.UpdateObjects();
  FCore.Modify();
}
