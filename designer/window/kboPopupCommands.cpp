// The workspace's context menu, made once and rebuilt at every opening.
#include "designer/window/kboPopupCommands.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

#include "designer/core/kboDesignerCore.h"
#include "designer/window/kboCommandWiring.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerViews.h"
#include "designer/window/kboEditCommands.h"
#include "designer/window/kboInsertCommands.h"
#include "designer/window/kboReportCommands.h"
#include "designer/window/kboRevertCommands.h"
#include "designer/workspace/kboDesignerWorkspace.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/bases/kboRegistries.h"
#include "model/propedit/kboPropertyEditor.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboPage.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboRes.h"

namespace {

// The editor of the first selected object, freed with the holder; null
// when its class has none.
kbo::Owned<TkboComponentEditor> EditorOf(TkboComponent* object, TkboCustomDesigner* designer, QMenu* menu) {
  // An empty selection gives an empty holder; both callers test for that before they use the
  // editor.
  if (!object) return nullptr;
  return kbo::Owned<TkboComponentEditor>(kboComponentEditors().GetComponentEditor(object, designer, menu));
}

}  // namespace

TkboPopupCommands::TkboPopupCommands(TkboDesignerCore& core, TkboDesignerViews& views)
    : FCore(core), FViews(views) {}

void TkboPopupCommands::CreatePagePopup() {
  FPagePopup = new QMenu(FViews.MainWindow());
  FPagePopup->setObjectName(QStringLiteral("PagePopup"));
  TkboDesignerCommands& commands = FViews.Commands();
  // Make creates only the items that are defined here. Clipboard, delete, drawing order and revert
  // actions are fetched by id in the loop below, so they must have been registered before.
  commands.Actions().Make(
      FViews.MainWindow(), &FViews.Designer(),
      {{.Id = cmEditItem,
        .Name = "EditMI1",
        .CaptionKey = 2415,
        .Handler = [&commands] { commands.Edit().EditCmdExecute(); }},
       {.Id = cmAddChild,
        .Name = "AddChildMI",
        .CaptionKey = 2478,
        .Handler = [&commands] { commands.Insert().AddChildMIClick(); }},
       // The selected object's editor items go between these two.
       {.Id = cmEditorItemsTop, .Name = "SepMI12"},
       {.Id = cmEditorItemsEnd, .Name = "SepMI8"},
       {.Id = cmSelectAllOfTypeItem,
        .Name = "SelectAllOfTypeMI",
        .CaptionKey = 6300,
        .Handler = [&commands] { commands.Edit().SelectAllOfTypeCmdExecute(false); }},
       {.Id = cmSelectAllOfTypeOnPage,
        .Name = "SelectAllOfTypeOnPageMI",
        .CaptionKey = 6301,
        .Handler = [&commands] { commands.Edit().SelectAllOfTypeCmdExecute(true); }},
       {.Id = cmTabOrder, .Name = "TabOrderMI", .CaptionKey = 2404, .Handler = [&commands] {
          commands.Report().TabOrderMIClick();
        }}});
  // The value 0 marks a separator in the list below, so no command listed there may have the id 0.
  constexpr int Separator = 0;
  for (const int id : std::initializer_list<int>{
           cmEditItem, cmAddChild, cmEditorItemsTop, cmEditorItemsEnd, cmCut, cmCopy, cmPaste, cmDelete,
           cmSelectAll, cmSelectAllOfTypeItem, cmSelectAllOfTypeOnPage, Separator, cmBringToFront,
           cmSendToBack, cmTabOrder, cmRevertInherited, cmRevertInheritedChild}) {
    if (id == Separator)
      FPagePopup->addSeparator();
    else
      FPagePopup->addAction(commands.Action(TkboCommandId(id)));
  }
  QObject::connect(FPagePopup, &QMenu::aboutToShow, &FViews.Designer(),
                   kboGuardedSlot([this] { PagePopupPopup(); }));
}

// Runs before each showing of the menu: it removes the editor items of the last opening, lets the
// selected object's editor fill a scratch menu, and copies those items between the two markers.
void TkboPopupCommands::PagePopupPopup() {
  const TkboDesignerCommands& commands = FViews.Commands();
  QAction* editItem = commands.Action(cmEditItem);
  QAction* first = commands.Action(cmEditorItemsTop);
  QAction* last = commands.Action(cmEditorItemsEnd);
  // The items of the previous opening go.
  QList<QAction*> items = FPagePopup->actions();
  // The loop walks a copy of the action list, so removing actions does not shift its indexes. With
  // the markers at 2 and 5, the items 3 and 4 go; at the first opening the markers are neighbours
  // and nothing is removed.
  for (qsizetype i = items.indexOf(first) + 1; i < items.indexOf(last); ++i) {
    FPagePopup->removeAction(items[i]);
    delete items[i];
  }
  // value(0) gives null for an empty selection instead of failing.
  TkboComponent* selected = FCore.SelectedObjects().value(0);
  commands.Action(cmAddChild)
      ->setVisible(kbo::As<TkboBand>(selected) && !kbo::As<TkboColumnFooter>(selected) &&
                   !kbo::As<TkboOverlay>(selected));
  // The scratch menu is declared before the editor that is given its pointer, so the editor is
  // destroyed first. Both are gone when this method returns, which is why the items are copied and
  // not moved.
  QMenu menu;
  const kbo::Owned<TkboComponentEditor> editor = EditorOf(selected, &FViews.Designer(), &menu);
  editItem->setEnabled(editor && editor->HasEditor());
  // A null default action clears the one set at an earlier opening.
  FPagePopup->setDefaultAction(editItem->isEnabled() ? editItem : nullptr);
  if (editor) editor->GetMenuItems();
  // The top marker shows only when the editor brought items.
  first->setVisible(!menu.actions().isEmpty());
  for (QAction* source : menu.actions()) {
    // The page popup owns the copy, which lives until the next opening deletes it; it has to
    // survive this method to be clicked.
    auto* copy = new QAction(source->icon(), source->text(), FPagePopup);
    copy->setData(source->data());
    copy->setCheckable(source->isCheckable());
    copy->setChecked(source->isChecked());
    copy->setSeparator(source->isSeparator());
    // Tag and state are captured by value, because the source action no longer exists when the
    // copy is triggered.
    const int tag = source->data().toInt();
    // This is the state before the click. Triggering a checkable action toggles it first, so
    // reading the copy in the handler would give the new state.
    const bool checked = source->isChecked();
    kboOnTriggered(copy, &FViews.Designer(), [this, tag, checked] { RunComponentEditorItem(tag, checked); });
    // Each copy goes directly before the end marker, which keeps the editor's order.
    FPagePopup->insertAction(last, copy);
  }
}

void TkboPopupCommands::RunComponentEditorItem(int tag, bool checked) {
  // The editor that built the items is gone by now, so a new one is made for the first selected
  // object; it adds no items and gets no menu.
  const kbo::Owned<TkboComponentEditor> editor =
      EditorOf(FCore.SelectedObjects().value(0), &FViews.Designer(), nullptr);
  // The editor receives the state the item is to take: an item shown checked passes false, an
  // unchecked one true. Only an Execute that returns true marks the report as changed.
  if (editor && editor->Execute(tag, !checked)) FCore.Modify();
}
