// Revert to inherited: an object that comes from the parent report takes
// the parent's values again. The object is written in the mode that writes
// the parent report's values and read back into itself, so it keeps its
// identity and the selection and the lists stay valid.
#include "designer/window/kboRevertCommands.h"

#include <QAction>
#include <QMainWindow>

#include "designer/core/kboDesignerCore.h"
#include "designer/seams/kboToolWindows.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerViews.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/kernel/kboComponent.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboRes.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboScopeGuard.h"

TkboRevertCommands::TkboRevertCommands(TkboDesignerCore& core, TkboDesignerViews& views)
    : FCore(core), FViews(views) {}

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
  if (TkboCustomInspector* inspector = FViews.Inspector()) {
    inspector->SetObjects(kboAsObjects(FCore.Objects()));
    inspector->UpdateProperties();
  }
  FCore.Modify();
  return true;
}

void TkboRevertCommands::Connect() {
  TkboActionTable& actions = FViews.Commands().Actions();
  actions.Make(FViews.MainWindow(), &FViews.Designer(),
               {{.Id = cmRevertInherited,
                 .Name = "RevertInheritedMI",
                 .CaptionKey = 6302,
                 .Handler = [this] { RevertInherited(false); }},
                {.Id = cmRevertInheritedChild,
                 .Name = "RevertInheritedChildMI",
                 .CaptionKey = 6303,
                 .Handler = [this] { RevertInherited(true); }}});
  // Only a report made from a parent shows them.
  for (const TkboCommandId id : {cmRevertInherited, cmRevertInheritedChild})
    actions.Action(id)->setVisible(false);
}
