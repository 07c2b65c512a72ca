#include "designtools/kboDesignToolsInit.h"

#include "designer/kboDesignerInit.h"
#include "designer/seams/kboToolWindows.h"
#include "designtools/inspector/kboObjectInspector.h"
#include "designtools/trees/kboDataTree.h"
#include "designtools/trees/kboToolDocks.h"
#include "platform/kernel/kboLayerStartup.h"

namespace kbo {

namespace {

void StartDesignTools() {
  InitDesigner();
  kboToolFactories().DataTree = kboCreateDataTree;
  kboToolFactories().ReportTree = kboCreateReportTree;
  kboRegisterObjectInspector();
}

void StopDesignTools() {
  kboToolFactories().DataTree = nullptr;
  kboToolFactories().ReportTree = nullptr;
  kboToolFactories().Inspector = nullptr;
  TkboDataTreeForm::CollapsedDataSets().clear();
  DoneDesigner();
}

TkboLayerStartup DesignToolsLayer(StartDesignTools, StopDesignTools);

}  // namespace

void InitDesignTools() { DesignToolsLayer.Init(); }
void DoneDesignTools() { DesignToolsLayer.Done(); }

}  // namespace kbo
