#include "designtools/kboDesignToolsInit.h"

#include "designer/kboDesignerInit.h"
#include "designer/seams/kboToolWindows.h"
#include "designtools/code/kboSyntaxMemo.h"
#include "platform/kernel/kboLayerStartup.h"

namespace kbo {

namespace {

TkboCustomSyntaxMemo* MakeSyntaxMemo(QWidget* parent) { return new TkboSyntaxMemo(parent); }

void StartDesignTools() {
  InitDesigner();
  kboToolFactories().SyntaxMemo = MakeSyntaxMemo;
}

void StopDesignTools() {
  kboToolFactories().SyntaxMemo = nullptr;
  DoneDesigner();
}

TkboLayerStartup DesignToolsLayer(StartDesignTools, StopDesignTools);

}  // namespace

void InitDesignTools() { DesignToolsLayer.Init(); }
void DoneDesignTools() { DesignToolsLayer.Done(); }

}  // namespace kbo
