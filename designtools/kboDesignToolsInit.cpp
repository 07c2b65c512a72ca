#include "designtools/kboDesignToolsInit.h"

#include "designer/kboDesignerInit.h"
#include "designer/seams/kboToolWindows.h"
#include "designtools/inspector/kboObjectInspector.h"
#include "platform/kernel/kboLayerStartup.h"

namespace kbo {

namespace {

void StartDesignTools() {
  InitDesigner();
  kboRegisterObjectInspector();
}

void StopDesignTools() {
  kboToolFactories().Inspector = nullptr;
  DoneDesigner();
}

TkboLayerStartup DesignToolsLayer(StartDesignTools, StopDesignTools);

}  // namespace

void InitDesignTools() { DesignToolsLayer.Init(); }
void DoneDesignTools() { DesignToolsLayer.Done(); }

}  // namespace kbo
