/*
 * Holds one table that pairs object classes with their editor classes and enters it into, or takes
 * it out of, the component-editor registry. Both functions walk the same table, so a new pair
 * needs only one new row to be registered and removed.
 */
#include "designtools/components/kboComponentRegistry.h"

#include "designtools/components/kboBandEditors.h"
#include "designtools/components/kboDialogControlEditor.h"
#include "designtools/components/kboLineEditor.h"
#include "designtools/components/kboMemoEditors.h"
#include "designtools/components/kboPageEditors.h"
#include "designtools/components/kboPictureEditor.h"
#include "designtools/components/kboViewEditor.h"
#include "model/bases/kboRegistries.h"
#include "model/data/kboDialogComponent.h"
#include "model/objects/kboLineView.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboPictureView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboSubreport.h"
#include "pages/dotmatrix/kboDMPClass.h"

namespace {

// The object classes and their editors, in the order of registration: the
// registry takes the exact class, else the last registered ancestor.
struct Registration {
  // Functions rather than class-info references, so the class information is fetched when the
  // loops below call them, not while this table is initialized.
  const kbo::ClassInfo& (*Component)();
  const kbo::ClassInfo& (*Editor)();
};

// A row for a class must follow the rows of its ancestors. A class without its own row that
// descends from two listed classes gets the editor of the later row, so moving the general one
// down would hide the special one.
const Registration Registrations[] = {
    {TkboReportPage::StaticClassInfo, TkboPageEditor::StaticClassInfo},
    {TkboView::StaticClassInfo, TkboViewEditor::StaticClassInfo},
    {TkboMemoView::StaticClassInfo, TkboMemoEditor::StaticClassInfo},
    {TkboSysMemoView::StaticClassInfo, TkboSysMemoEditor::StaticClassInfo},
    {TkboDMPMemoView::StaticClassInfo, TkboMemoEditor::StaticClassInfo},
    {TkboLineView::StaticClassInfo, TkboLineEditor::StaticClassInfo},
    {TkboDMPLineView::StaticClassInfo, TkboLineEditor::StaticClassInfo},
    {TkboPictureView::StaticClassInfo, TkboPictureEditor::StaticClassInfo},
    {TkboBand::StaticClassInfo, TkboBandEditor::StaticClassInfo},
    {TkboDataBand::StaticClassInfo, TkboDataBandEditor::StaticClassInfo},
    {TkboHeader::StaticClassInfo, TkboHeaderEditor::StaticClassInfo},
    {TkboPageHeader::StaticClassInfo, TkboPageHeaderEditor::StaticClassInfo},
    {TkboPageFooter::StaticClassInfo, TkboPageFooterEditor::StaticClassInfo},
    {TkboGroupHeader::StaticClassInfo, TkboGroupHeaderEditor::StaticClassInfo},
    {TkboColumnHeader::StaticClassInfo, TkboColumnHeaderEditor::StaticClassInfo},
    {TkboColumnFooter::StaticClassInfo, TkboColumnFooterEditor::StaticClassInfo},
    {TkboOverlay::StaticClassInfo, TkboOverlayEditor::StaticClassInfo},
    {TkboDialogControl::StaticClassInfo, TkboDialogControlEditor::StaticClassInfo},
    {TkboSubreport::StaticClassInfo, TkboSubreportEditor::StaticClassInfo},
};

}  // namespace

void kboRegisterComponentEditors() {
  for (const Registration& entry : Registrations)
    kboComponentEditors().Register(entry.Component(), entry.Editor());
}

// Removal goes by editor class alone. TkboMemoEditor and TkboLineEditor stand in two rows each, so
// Unregister is called twice for them and has to bear the repeated call.
void kboUnregisterComponentEditors() {
  for (const Registration& entry : Registrations) kboComponentEditors().Unregister(entry.Editor());
}
