/*
 * Connects the designer to its editor dialogs: a table pairs each dialog id with the function that
 * opens it, and start-up installs these pairs along with the expression editor, the barcode editor
 * and the standard wizards. StartEditors and StopEditors are handed to one layer object, and the
 * two public functions only forward to it. The stop function takes back what the start function
 * installed, with the design tools first up and last down.
 */
#include "editors/kboEditorsInit.h"

#include "designer/seams/kboDialogOpeners.h"
#include "designtools/kboDesignToolsInit.h"
#include "editors/about/kboAboutForm.h"
#include "editors/barcode/kboBarcodeEditor.h"
#include "editors/connections/kboConnEditor.h"
#include "editors/databand/kboEditDataBand.h"
#include "editors/evaluate/kboEvaluateForm.h"
#include "editors/expr/kboExprEditor.h"
#include "editors/fill/kboEditFill.h"
#include "editors/format/kboEditFormat.h"
#include "editors/frame/kboEditFrame.h"
#include "editors/group/kboEditGroup.h"
#include "editors/highlight/kboEditHighlight.h"
#include "editors/hyperlink/kboEditHyperlink.h"
#include "editors/memo/kboEditMemo.h"
#include "editors/newitem/kboNewItemForm.h"
#include "editors/options/kboOptionsEditor.h"
#include "editors/page/kboPageEditor.h"
#include "editors/picture/kboEditPicture.h"
#include "editors/report/kboReportEditor.h"
#include "editors/reportdata/kboReportDataForm.h"
#include "editors/style/kboStyleEditor.h"
#include "editors/systext/kboEditSysMemo.h"
#include "editors/taborder/kboEditTabOrder.h"
#include "editors/variables/kboVarEditor.h"
#include "editors/wizard/kboStdWizard.h"
#include "platform/kernel/kboLayerStartup.h"
#include "platform/ui/kboCommonDialogs.h"

namespace kbo {

namespace {

// The font dialog on a TFont, which takes the chosen font.
bool OpenFontDialog(TkboCustomDesigner&, TObject* object) {
  // An object that is not a TFont opens nothing and gives false, the same answer as a cancelled
  // dialog.
  auto* font = kbo::As<TFont>(object);
  if (!font) return false;
  TFontDialog dialog(nullptr);
  dialog.SetFont(font);
  if (!dialog.Execute()) return false;
  // The font is written only after Execute succeeded, so a cancel leaves it as it was.
  font->Assign(dialog.Font());
  return true;
}

// Start and stop both walk this table, so a dialog added here is installed and removed without a
// further line in either function.
const struct {
  TkboDesignerDialog Dialog;
  TkboDialogOpener Opener;
} Openers[] = {
    {TkboDesignerDialog::ddAbout, kboOpenAboutForm},
    {TkboDesignerDialog::ddEvaluate, kboOpenEvaluateForm},
    {TkboDesignerDialog::ddFrame, kboOpenFrameEditor},
    {TkboDesignerDialog::ddFill, kboOpenFillEditor},
    {TkboDesignerDialog::ddFont, OpenFontDialog},
    {TkboDesignerDialog::ddHighlight, kboOpenHighlightEditor},
    {TkboDesignerDialog::ddPicture, kboOpenPictureEditor},
    {TkboDesignerDialog::ddDataBand, kboOpenDataBandEditor},
    {TkboDesignerDialog::ddGroup, kboOpenGroupEditor},
    {TkboDesignerDialog::ddTabOrder, kboOpenTabOrderEditor},
    {TkboDesignerDialog::ddMemo, kboOpenMemoEditor},
    {TkboDesignerDialog::ddDisplayFormat, kboOpenFormatEditor},
    {TkboDesignerDialog::ddSysMemo, kboOpenSysMemoEditor},
    {TkboDesignerDialog::ddVariables, kboOpenVarEditor},
    {TkboDesignerDialog::ddStyles, kboOpenStyleEditor},
    {TkboDesignerDialog::ddPageOptions, kboOpenPageEditor},
    {TkboDesignerDialog::ddReportOptions, kboOpenReportEditor},
    {TkboDesignerDialog::ddReportData, kboOpenReportDataForm},
    {TkboDesignerDialog::ddConnections, kboOpenConnEditor},
    {TkboDesignerDialog::ddDesignerOptions, kboOpenOptionsEditor},
    {TkboDesignerDialog::ddNewItem, kboOpenNewItemForm},
    {TkboDesignerDialog::ddHyperlink, kboOpenHyperlinkEditor},
};

void StartEditors() {
  InitDesignTools();
  for (const auto& entry : Openers) kboSetDialogOpener(entry.Dialog, entry.Opener);
  // The expression editor has a setter of its own and no entry in the table, so StopEditors must
  // clear it separately too.
  kboSetExpressionOpener(kboEditExpression);
  kboRegisterBarcodeEditor();
  kboRegisterStdWizards();
}

// The openers are cleared before the design tools go down, so none of them stays installed over a
// layer that has ended.
void StopEditors() {
  kboUnregisterStdWizards();
  kboUnregisterBarcodeEditor();
  for (const auto& entry : Openers) kboSetDialogOpener(entry.Dialog, nullptr);
  kboSetExpressionOpener(nullptr);
  DoneDesignTools();
}

TkboLayerStartup EditorsLayer(StartEditors, StopEditors);

}  // namespace

void InitEditors() { EditorsLayer.Init(); }
void DoneEditors() { EditorsLayer.Done(); }

}  // namespace kbo
