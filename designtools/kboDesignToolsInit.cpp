#include "designtools/kboDesignToolsInit.h"

#include "designer/kboDesignerInit.h"
#include "platform/kernel/kboLayerStartup.h"

namespace kbo {

namespace {

void StartDesignTools() { InitDesigner(); }
void StopDesignTools() { DoneDesigner(); }

TkboLayerStartup DesignToolsLayer(StartDesignTools, StopDesignTools);

}  // namespace

void InitDesignTools() { DesignToolsLayer.Init(); }
void DoneDesignTools() { DesignToolsLayer.Done(); }

}  // namespace kbo
