/*
 * Brings the report document layer up and takes it down again. StartModel and StopModel hold the
 * two sequences, and InitModel and DoneModel reach them through a single TkboLayerStartup object.
 * The class list and the cursor table are walked by both sequences, so what is entered at start is
 * what is withdrawn at the end. A missing text table or cursor image raises an exception that ends
 * the start sequence at that step.
 */
#include "model/kboModelInit.h"

#include <QCursor>
#include <QFile>
#include <QPixmap>
#include <array>

#include "model/bases/kboRegistries.h"
#include "model/controls/kboForms.h"
#include "model/data/kboDataSet.h"
#include "model/data/kboGlobalDataSetList.h"
#include "model/data/kboParentForm.h"
#include "model/data/kboVariables.h"
#include "model/objects/kboBarcode.h"
#include "model/objects/kboChBox.h"
#include "model/objects/kboGradient.h"
#include "model/objects/kboLineView.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboPictureView.h"
#include "model/objects/kboShapeView.h"
#include "model/propedit/kboPropertyEditors.h"
#include "model/report/kboBand.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboKB2Events.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/report/kboStyles.h"
#include "model/report/kboSubreport.h"
#include "model/scriptforms/zq_iformsrtti.h"
#include "model/scriptreport/kboClassMembers.h"
#include "model/scriptreport/kboClassRTTI.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboException.h"
#include "platform/kernel/kboLayerStartup.h"
#include "platform/ui/kboCursors.h"
#include "script/core/zq_imodules.h"
#include "script/kboScriptInit.h"

namespace kbo {

namespace {

// The built-in text tables, compiled into the program, in the order they load.
constexpr const char* BuiltInTables[] = {"kboStringsMain", "kboStringsHints", "kboStringsDesigner"};

// The classes streamed forms and templates name, in the order they register.
const std::array<const ClassInfo*, 34>& ModelClasses() {
  // The size is part of the type: with more than 34 entries the initializer does not compile,
  // while a size larger than the list fills the rest with null pointers, which the loops in
  // StartModel and StopModel would dereference. Being static, the array is filled once, at the
  // first call.
  static const std::array<const ClassInfo*, 34> classes = {
      &TkboChild::StaticClassInfo(),          &TkboColumnFooter::StaticClassInfo(),
      &TkboColumnHeader::StaticClassInfo(),   &TkboCustomMemoView::StaticClassInfo(),
      &TkboMasterData::StaticClassInfo(),     &TkboDetailData::StaticClassInfo(),
      &TkboSubdetailData::StaticClassInfo(),  &TkboDataBand4::StaticClassInfo(),
      &TkboDataBand5::StaticClassInfo(),      &TkboDataBand6::StaticClassInfo(),
      &TkboDialogPage::StaticClassInfo(),     &TkboFooter::StaticClassInfo(),
      &TkboFrame::StaticClassInfo(),          &TkboGroupFooter::StaticClassInfo(),
      &TkboGroupHeader::StaticClassInfo(),    &TkboHeader::StaticClassInfo(),
      &TkboHighlight::StaticClassInfo(),      &TkboLineView::StaticClassInfo(),
      &TkboMemoView::StaticClassInfo(),       &TkboOverlay::StaticClassInfo(),
      &TkboPageFooter::StaticClassInfo(),     &TkboPageHeader::StaticClassInfo(),
      &TkboPictureView::StaticClassInfo(),    &TkboReport::StaticClassInfo(),
      &TkboReportPage::StaticClassInfo(),     &TkboReportSummary::StaticClassInfo(),
      &TkboReportTitle::StaticClassInfo(),    &TkboShapeView::StaticClassInfo(),
      &TkboSubreport::StaticClassInfo(),      &TkboSysMemoView::StaticClassInfo(),
      &TkboStyleItem::StaticClassInfo(),      &TkboNullBand::StaticClassInfo(),
      &TkboCustomLineView::StaticClassInfo(), &TkboDataPage::StaticClassInfo()};
  return classes;
}

// The library's own cursors: the pointing hand for hyperlinks, the lens and
// the format brush of the preview and the designer, and the designer's pencil.
struct CursorResource {
  // The key under which LoadCursors enters the cursor and FreeCursors removes it.
  TCursor Number;
  const char* File;  // below :/kbo/cursors/; null for Qt's own shape
  // The pixel that points, counted from the image's top left corner: the pencil's lies at the left
  // edge, 31 rows down. Unused when File is null.
  int HotX, HotY;
};
constexpr CursorResource Cursors[] = {{crHand, nullptr, 0, 0},
                                      {crZoom, "kboZOOM", 12, 12},
                                      {crFormat, "kboFORMAT", 0, 0},
                                      {crPencil, "kboPENCIL", 0, 31}};

// Needs an existing QGuiApplication, as QPixmap and QCursor cannot be used before there is one.
void LoadCursors() {
  for (const CursorResource& c : Cursors) {
    if (!c.File) {
      kboSetScreenCursor(c.Number, QCursor(Qt::PointingHandCursor));
      continue;
    }
    const QPixmap pixmap(QStringLiteral(":/kbo/cursors/%1.xpm").arg(QLatin1String(c.File)));
    // A null pixmap means the image is absent or unreadable. Throwing here keeps such a cursor out
    // of the table, but the cursors earlier in the array have already been entered.
    if (pixmap.isNull()) throw Exception(QStringLiteral("Cursor %1 not found").arg(QLatin1String(c.File)));
    kboSetScreenCursor(c.Number, QCursor(pixmap, c.HotX, c.HotY));
  }
}

void FreeCursors() {
  for (const CursorResource& c : Cursors) kboRemoveScreenCursor(c.Number);
}

// The name kboStringsMain leads to :/kbo/strings/kboStringsMain.xml, a path into Qt's compiled-in
// resources. The table is handed over in one piece, and the file closes when it goes out of scope.
void AddTable(const char* name) {
  QFile file(QStringLiteral(":/kbo/strings/%1.xml").arg(QLatin1String(name)));
  if (!file.open(QIODevice::ReadOnly))
    throw Exception(QStringLiteral("Resource %1 not found").arg(QLatin1String(name)));
  kboResources().AddXML(file.readAll());
}

void StartModel() {
  InitScript();
  RegisterEventTypes({"TkboNotifyEvent",        "TkboPreviewClickEvent",    "TkboKeyEvent",
                      "TkboKeyPressEvent",      "TkboCloseQueryEvent",      "TkboMouseEvent",
                      "TkboMouseMoveEvent",     "TkboCheckEOFEvent",        "TkboGetValueEvent",
                      "TkboNewGetValueEvent",   "TkboRunDialogsEvent",      "TkboBeforePrintEvent",
                      "TkboBeforeConnectEvent", "TkboAfterDisconnectEvent", "TkboClickObjectEvent",
                      "TkboManualBuildEvent",   "TkboMouseOverObjectEvent", "TkboMouseEnterEvent",
                      "TkboMouseLeaveEvent",    "TkboPrintPageEvent",       "TkboProgressEvent",
                      "TkboUserFunctionEvent",  "TkboLoadTemplateEvent",    "TkboLoadDetailTemplateEvent",
                      "TkboGetCustomDataEvent", "TkboSaveCustomDataEvent",  "TkboClosePreviewEvent"});
  for (const char* table : BuiltInTables) AddTable(table);
  kboRegisterBaseEditors();
  // The one dataset a report can hold without a database unit; its glyph is
  // the data tree's data-set glyph.
  kboObjects().RegisterObject(&TkboUserDataSet::StaticClassInfo(), nullptr, QStringLiteral("obUserDS"),
                              QString(), 0, 12);
  InitGradient();
  InitChBox();
  InitBarcodeView();
  // The report library's own start-up.
  kboGlobalLock();
  kboCreateGlobalDataSetList();
  kboGlobalVariables();
  LoadCursors();
  for (const ClassInfo* c : ModelClasses()) RegisterClass(*c);
  kboResources().UpdateScriptErrorTexts();
  kboCreateKB2Events();
  InitApplicationObject();
  // StopModel identifies a module by its zqMakeModule instantiation alone, so a functions class
  // exchanged here has to be exchanged there as well.
  zqRegisterRTTIModule(zmrForms, zqMakeModule<zq_iformsrtti::TFunctions>);
  zqRegisterRTTIModule(zmrReport, zqMakeModule<kboclassrtti::TFunctions>);
  // A script frees nothing a run uses, by whatever way and class it frees.
  zq_iclassesrtti::zqReleaseCheck = kboclassrtti::CheckFreeable;
  // Like the release check, this points the script library at a function of this layer, so
  // StopModel has to clear both.
  zq_iclassesrtti::zqReloadCheck = kboclassrtti::CheckContentsNotHeld;
}

void StopModel() {
  // The script library stays up until DoneScript, so its hooks are cleared before anything else:
  // whatever the steps below release no longer calls into kboclassrtti.
  zq_iclassesrtti::zqReleaseCheck = nullptr;
  zq_iclassesrtti::zqReloadCheck = nullptr;
  // The report module was registered last and therefore leaves first.
  zqUnregisterRTTIModule(zqMakeModule<kboclassrtti::TFunctions>);
  zqUnregisterRTTIModule(zqMakeModule<zq_iformsrtti::TFunctions>);
  DoneApplicationObject();
  kboFreeKB2Events();
  for (const ClassInfo* c : ModelClasses()) UnRegisterClass(*c);
  FreeCursors();
  kboFreeGlobalVariables();
  DoneBarcodeView();
  DoneChBox();
  DoneGradient();
  // The registries go with the editors registered above and whatever the
  // layers above left in them.
  kboFreeRegistries();
  kboFreeGlobalDataSetList();
  // Unlike its neighbours, this has no matching step in StartModel.
  kboFreeParentForm();
  // Kept this late so that the steps above still find the texts loaded.
  kboFreeResources();
  DoneScript();
}

// A step added to StartModel that leaves something behind needs its undoing at the mirrored place
// in StopModel. The cursors show the pattern: loaded right after the global variables are made,
// removed right before these are freed.
TkboLayerStartup ModelLayer(StartModel, StopModel);

}  // namespace

void InitModel() { ModelLayer.Init(); }
void DoneModel() { ModelLayer.Done(); }

}  // namespace kbo
