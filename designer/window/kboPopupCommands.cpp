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
#include "ui_kboDesignerForm.h"

namespace {

// The editor of the first selected object, freed with the holder; null
// when its class has none.
kbo::Owned<TkboComponentEditor> EditorOf(TkboComponent* object, TkboCustomDesigner* designer, QMenu* menu) {
  if (!object) return nullptr;
  return kbo::Owned<TkboComponentEditor>(kboComponentEditors().GetComponentEditor(object, designer, menu));
}

// The popup's own items.
enum { piEdit, piAddChild, piFirstEditor, piLastEditor, piAllOfType, piAllOfTypeOnPage, piTabOrder };

}  // namespace

TkboPopupCommands::TkboPopupCommands(TkboDesignerCore& core, TkboDesignerViews& views)
    : FCore(core), FViews(views) {}

void TkboPopupCommands::CreatePagePopup() {
  Ui::TkboDesignerForm& ui = FViews.Form();
  FPagePopup = new QMenu(FViews.MainWindow());
  FPagePopup->setObjectName(QStringLiteral("PagePopup"));
  TkboDesignerCommands& commands = FViews.Commands();
  FActions.Make(
      FViews.MainWindow(), &FViews.Designer(),
      {{piEdit, "EditMI1", 2415, 0, -1, {}, [&commands] { commands.Edit().EditCmdExecute(); }},
       {piAddChild, "AddChildMI", 2478, 0, -1, {}, [&commands] { commands.Insert().AddChildMIClick(); }},
       {piFirstEditor, "SepMI12", 0},
       {piLastEditor, "SepMI8", 0},
       {piAllOfType,
        "SelectAllOfTypeMI",
        6300,
        0,
        -1,
        {},
        [&commands] { commands.Edit().SelectAllOfTypeCmdExecute(false); }},
       {piAllOfTypeOnPage,
        "SelectAllOfTypeOnPageMI",
        6301,
        0,
        -1,
        {},
        [&commands] { commands.Edit().SelectAllOfTypeCmdExecute(true); }},
       {piTabOrder, "TabOrderMI", 2404, 0, -1, {}, [&commands] { commands.Report().TabOrderMIClick(); }}});
  for (const int id : {piEdit, piAddChild, piFirstEditor, piLastEditor})
    FPagePopup->addAction(FActions.Action(id));
  FPagePopup->addActions({ui.CutCmd, ui.CopyCmd, ui.PasteCmd, ui.DeleteCmd, ui.SelectAllCmd});
  FPagePopup->addActions({FActions.Action(piAllOfType), FActions.Action(piAllOfTypeOnPage)});
  FPagePopup->addSeparator();
  FPagePopup->addActions({ui.BringToFrontCmd, ui.SendToBackCmd, FActions.Action(piTabOrder)});
  // The revert items are the inheritance commands'.
  for (const bool withChildren : {false, true})
    FPagePopup->addAction(commands.Revert().RevertItem(withChildren));
  QObject::connect(FPagePopup, &QMenu::aboutToShow, &FViews.Designer(),
                   kboGuardedSlot([this] { PagePopupPopup(); }));
}

QAction* TkboPopupCommands::TabOrderItem() const { return FActions.Action(piTabOrder); }

void TkboPopupCommands::PagePopupPopup() {
  QAction* editItem = FActions.Action(piEdit);
  QAction* first = FActions.Action(piFirstEditor);
  QAction* last = FActions.Action(piLastEditor);
  // The items of the previous opening go.
  QList<QAction*> items = FPagePopup->actions();
  for (qsizetype i = items.indexOf(first) + 1; i < items.indexOf(last); ++i) {
    FPagePopup->removeAction(items[i]);
    delete items[i];
  }
  TkboComponent* selected = FCore.SelectedObjects().value(0);
  FActions.Action(piAddChild)
      ->setVisible(kbo::As<TkboBand>(selected) && !kbo::As<TkboColumnFooter>(selected) &&
                   !kbo::As<TkboOverlay>(selected));
  QMenu menu;
  const kbo::Owned<TkboComponentEditor> editor = EditorOf(selected, &FViews.Designer(), &menu);
  editItem->setEnabled(editor && editor->HasEditor());
  FPagePopup->setDefaultAction(editItem->isEnabled() ? editItem : nullptr);
  if (editor) editor->GetMenuItems();
  first->setVisible(!menu.actions().isEmpty());
  for (QAction* source : menu.actions()) {
    auto* copy = new QAction(source->icon(), source->text(), FPagePopup);
    copy->setData(source->data());
    copy->setCheckable(source->isCheckable());
    copy->setChecked(source->isChecked());
    copy->setSeparator(source->isSeparator());
    const int tag = source->data().toInt();
    const bool checked = source->isChecked();
    kboOnTriggered(copy, &FViews.Designer(), [this, tag, checked] { RunComponentEditorItem(tag, checked); });
    FPagePopup->insertAction(last, copy);
  }
}

void TkboPopupCommands::RunComponentEditorItem(int tag, bool checked) {
  const kbo::Owned<TkboComponentEditor> editor =
      EditorOf(FCore.SelectedObjects().value(0), &FViews.Designer(), nullptr);
  if (editor && editor->Execute(tag, !checked)) FCore.Modify();
}
