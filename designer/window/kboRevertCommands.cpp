// Revert to inherited: an object that comes from the parent report takes
// the parent's values again. The object is written in the mode that writes
// the parent report's values and read back into itself, so it keeps its
// identity and the selection and the lists stay valid.
#include "designer/window/kboRevertCommands.h"

#include <QAction>

#include "designer/core/kboDesignerCore.h"
#include "designer/seams/kboToolWindows.h"
#include "designer/window/kboCommandWiring.h"
#include "designer/window/kboDesignerForm.h"
#include "model/kernel/kboComponent.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboRes.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboScopeGuard.h"
#include "ui_kboDesignerForm.h"

TkboRevertCommands::TkboRevertCommands(TkboDesignerCore& core, TkboDesignerForm& window)
    : FCore(core), FWindow(window) {}

bool TkboRevertCommands::RevertInherited(bool withChildren) {
  bool reverted = false;
  TMemoryStream stream;
  // A copy: reading an object back must not disturb the walk.
  const QList<TkboComponent*> selected = FCore.SelectedObjects();
  for (TkboComponent* object : selected) {
    if (!object->IsAncestor()) continue;
    stream.Clear();
    const kbo::ScopeGuard reset([object] { object->SetAncestorOnly(false); });
    object->SetAncestorOnly(true);
    object->SaveToStream(stream, withChildren, true);
    stream.SetPosition(0);
    object->LoadFromStream(stream);
    reverted = true;
  }
  if (!reverted) return false;
  if (TkboCustomInspector* inspector = FWindow.Inspector()) {
    inspector->SetObjects(kboAsObjects(FCore.Objects()));
    inspector->UpdateProperties();
  }
  FCore.Modify();
  return true;
}

void TkboRevertCommands::Connect() {
  const struct {
    const char* Name;
    int Caption;
    bool WithChildren;
  } items[] = {{"RevertInheritedMI", 6302, false}, {"RevertInheritedChildMI", 6303, true}};
  for (const auto& item : items) {
    const QString name = QString::fromLatin1(item.Name);
    auto* action = FWindow.MainWindow()->findChild<QAction*>(name);
    if (!action) {
      action = new QAction(kboGet(item.Caption), FWindow.MainWindow());
      action->setObjectName(name);
      action->setVisible(false);
    }
    const bool withChildren = item.WithChildren;
    kboOnTriggered(action, &FWindow, [this, withChildren] { RevertInherited(withChildren); });
  }
}
