/*
 * Starts and stops the design tools as one layer above the designer. Starting brings up the
 * designer, fills the registries and puts this layer's functions into the shared tool factories.
 * Stopping empties the factories, then the registries in reverse order, and shuts the designer
 * down last.
 */
#include "designtools/kboDesignToolsInit.h"

#include "designer/kboDesignerInit.h"
#include "designer/seams/kboToolWindows.h"
#include "designtools/code/kboEventCode.h"
#include "designtools/code/kboSyntaxMemo.h"
#include "designtools/components/kboComponentRegistry.h"
#include "designtools/objects/kboStandardObjects.h"
#include "designtools/propeditors/kboPropertyEditorRegistry.h"
#include "designtools/properties/kboPropertyWindow.h"
#include "designtools/trees/kboDataTree.h"
#include "designtools/trees/kboToolDocks.h"
#include "designtools/watch/kboWatchForm.h"
#include "platform/kernel/kboLayerStartup.h"

namespace kbo {

namespace {

// Wraps the constructor, whose address cannot be taken, in a function the factory can point to.
TkboCustomSyntaxMemo* MakeSyntaxMemo(QWidget* parent) { return new TkboSyntaxMemo(parent); }

void StartDesignTools() {
  InitDesigner();
  kboRegisterStandardObjects();
  kboRegisterComponentEditors();
  kboRegisterPropertyEditors();
  kboToolFactories().DataTree = kboCreateDataTree;
  kboToolFactories().ReportTree = kboCreateReportTree;
  kboToolFactories().SyntaxMemo = MakeSyntaxMemo;
  kboToolFactories().EmptyScript = kboEmptyScript;
  kboToolFactories().WatchWindow = kboCreateWatchForm;
  kboRegisterObjectInspector();
}

void StopDesignTools() {
  // Cleared before DoneDesigner, so that these factories no longer point into this layer when the
  // designer shuts down.
  kboToolFactories().DataTree = nullptr;
  kboToolFactories().ReportTree = nullptr;
  kboToolFactories().SyntaxMemo = nullptr;
  kboToolFactories().EmptyScript = nullptr;
  kboToolFactories().Inspector = nullptr;
  kboToolFactories().WatchWindow = nullptr;
  // This set belongs to the class, not to a form, and would otherwise carry over into a later
  // start.
  TkboDataTreeForm::CollapsedDataSets().clear();
  kboUnregisterPropertyEditors();
  kboUnregisterComponentEditors();
  kboUnregisterStandardObjects();
  DoneDesigner();
}

TkboLayerStartup DesignToolsLayer(StartDesignTools, StopDesignTools);

}  // namespace

void InitDesignTools() { DesignToolsLayer.Init(); }
void DoneDesignTools() { DesignToolsLayer.Done(); }

}  // namespace kbo
