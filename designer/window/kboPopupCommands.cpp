// The workspace's context menu, made once and rebuilt at every opening.
#include "designer/window/kboPopupCommands.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

#include "designer/core/kboDesignerCore.h"
#include "designer/window/kboCommandWiring.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboEditCommands.h"
#include "designer/window/kboInsertCommands.h"
#include "designer/window/kboReportCommands.h"
#include "designer/workspace/kboDesignerWorkspace.h"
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

}  // namespace

TkboPopupCommands::TkboPopupCommands(TkboDesignerCore& core, TkboDesignerForm& window)
    : FCore(core), FWindow(window) {}

void TkboPopupCommands::CreatePagePopup() {
  Ui::TkboDesignerForm& ui = FWindow.Form();
  FPagePopup = new QMenu(FWindow.MainWindow());
  FPagePopup->setObjectName(QStringLiteral("PagePopup"));
  // An item of the menu's own, unless the form already has one of that name.
  const auto item = [this](const char* name, int caption, const std::function<void()>& run) {
    const QString objectName = QString::fromLatin1(name);
    if (auto* existing = FWindow.MainWindow()->findChild<QAction*>(objectName)) return existing;
    auto* action = new QAction(caption ? kboGet(caption) : QString(), FWindow.MainWindow());
    action->setObjectName(objectName);
    action->setSeparator(caption == 0);
    if (run) kboOnTriggered(action, &FWindow, run);
    return action;
  };
  FPagePopup->addAction(item("EditMI1", 2415, [this] { FWindow.Commands().Edit().EditCmdExecute(); }));
  FPagePopup->addAction(item("AddChildMI", 2478, [this] { FWindow.Commands().Insert().AddChildMIClick(); }));
  FPagePopup->addAction(item("SepMI12", 0, nullptr));
  FPagePopup->addAction(item("SepMI8", 0, nullptr));
  FPagePopup->addActions({ui.CutCmd, ui.CopyCmd, ui.PasteCmd, ui.DeleteCmd, ui.SelectAllCmd});
  FPagePopup->addAction(item("SelectAllOfTypeMI", 6300,
                             [this] { FWindow.Commands().Edit().SelectAllOfTypeCmdExecute(false); }));
  FPagePopup->addAction(item("SelectAllOfTypeOnPageMI", 6301,
                             [this] { FWindow.Commands().Edit().SelectAllOfTypeCmdExecute(true); }));
  FPagePopup->addSeparator();
  FPagePopup->addActions({ui.BringToFrontCmd, ui.SendToBackCmd});
  FPagePopup->addAction(item("TabOrderMI", 2404, [this] { FWindow.Commands().Report().TabOrderMIClick(); }));
  // The revert items come with the inheritance commands, when the form has them.
  for (const char* name : {"RevertInheritedMI", "RevertInheritedChildMI"})
    if (auto* revert = FWindow.MainWindow()->findChild<QAction*>(QString::fromLatin1(name)))
      FPagePopup->addAction(revert);
  QObject::connect(FPagePopup, &QMenu::aboutToShow, &FWindow, kboGuardedSlot([this] { PagePopupPopup(); }));
}

void TkboPopupCommands::PagePopupPopup() {
  const auto named = [this](const char* name) {
    return FWindow.MainWindow()->findChild<QAction*>(QString::fromLatin1(name));
  };
  QAction* editItem = named("EditMI1");
  QAction* first = named("SepMI12");
  QAction* last = named("SepMI8");
  // The items of the previous opening go.
  QList<QAction*> items = FPagePopup->actions();
  for (qsizetype i = items.indexOf(first) + 1; i < items.indexOf(last); ++i) {
    FPagePopup->removeAction(items[i]);
    delete items[i];
  }
  TkboComponent* selected = FCore.SelectedObjects().value(0);
  named("AddChildMI")
      ->setVisible(kbo::As<TkboBand>(selected) && !kbo::As<TkboColumnFooter>(selected) &&
                   !kbo::As<TkboOverlay>(selected));
  QMenu menu;
  const kbo::Owned<TkboComponentEditor> editor = EditorOf(selected, &FWindow, &menu);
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
    kboOnTriggered(copy, &FWindow, [this, tag, checked] { RunComponentEditorItem(tag, checked); });
    FPagePopup->insertAction(last, copy);
  }
}

void TkboPopupCommands::RunComponentEditorItem(int tag, bool checked) {
  const kbo::Owned<TkboComponentEditor> editor =
      EditorOf(FCore.SelectedObjects().value(0), &FWindow, nullptr);
  if (editor && editor->Execute(tag, !checked)) FCore.Modify();
}
