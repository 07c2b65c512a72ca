#include "editors/kboEditorsInit.h"

#include "designer/seams/kboDialogOpeners.h"
#include "designtools/kboDesignToolsInit.h"
#include "editors/about/kboAboutForm.h"
#include "editors/expr/kboExprEditor.h"
#include "platform/kernel/kboLayerStartup.h"

namespace kbo {

namespace {

void StartEditors() {
  InitDesignTools();
  kboSetDialogOpener(TkboDesignerDialog::ddAbout, kboOpenAboutForm);
  kboSetExpressionOpener(kboEditExpression);
}

void StopEditors() {
  kboSetDialogOpener(TkboDesignerDialog::ddAbout, nullptr);
  kboSetExpressionOpener(nullptr);
  DoneDesignTools();
}

TkboLayerStartup EditorsLayer(StartEditors, StopEditors);

}  // namespace

void InitEditors() { EditorsLayer.Init(); }
void DoneEditors() { EditorsLayer.Done(); }

}  // namespace kbo
