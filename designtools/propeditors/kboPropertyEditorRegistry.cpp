/*
 * Ties each property editor to the properties it serves and hides properties from view, both
 * driven by two constant tables. Registering walks the tables to add editors and hide names;
 * unregistering walks the same tables to undo that. A new editor or hidden property therefore
 * needs only a table row, and both directions pick it up.
 */
#include "designtools/propeditors/kboPropertyEditorRegistry.h"

#include <vector>

#include "designtools/propeditors/kboDataEditors.h"
#include "designtools/propeditors/kboDialogEditors.h"
#include "designtools/propeditors/kboDrawnEditors.h"
#include "designtools/propeditors/kboEventEditor.h"
#include "designtools/propeditors/kboLengthEditors.h"
#include "designtools/propeditors/kboPrinterEditors.h"
#include "model/bases/kboRegistries.h"
#include "model/objects/kboHighlight.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboPictureView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboPreviewOptions.h"
#include "model/report/kboPrintOptions.h"
#include "model/report/kboReport.h"
#include "model/report/kboReportOptions.h"
#include "model/report/kboSubreport.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "platform/graphics/kboFont.h"

namespace {

// One row for the editor registry. Type, Class and Name narrow down which properties the editor
// serves, and a null Class leaves the class open. Editor is a reference, so a row cannot lack one,
// and it must refer to class information that outlives the table.
struct TEditorEntry {
  const char* Type;  // empty: any type; null: the editor of every event type
  const kbo::ClassInfo* Class;
  const char* Name;  // empty: any property of the type
  const kbo::ClassInfo& Editor;
};

// Gives a pointer where StaticClassInfo gives a reference, because the Class column must also be
// able to hold null.
template <class T>
const kbo::ClassInfo* Of() {
  return &T::StaticClassInfo();
}

// In the order they are added.
const std::vector<TEditorEntry>& Editors() {
  // Built on the first call and kept from then on. The X editors serve lefts, widths and side
  // margins, the Y editors tops, heights and the top and bottom margins; a wrong pairing would
  // convert with the other direction's factor. Lengths held in pixels take the LocSize editors and
  // the page's millimetres the Paper ones, so PaperWidth and Width need different editors though
  // both are Extended. DisplayFormat has a row for each of its two text classes.
  static const std::vector<TEditorEntry> entries = {
      {"Extended", Of<TkboComponent>(), "Left", TkboLocSizeXProperty::StaticClassInfo()},
      {"Extended", Of<TkboComponent>(), "Top", TkboLocSizeYProperty::StaticClassInfo()},
      {"Extended", Of<TkboComponent>(), "Width", TkboLocSizeXProperty::StaticClassInfo()},
      {"Extended", Of<TkboComponent>(), "Height", TkboLocSizeYProperty::StaticClassInfo()},
      {"Extended", Of<TkboReportPage>(), "PaperWidth", TkboPaperXProperty::StaticClassInfo()},
      {"Extended", Of<TkboReportPage>(), "PaperHeight", TkboPaperYProperty::StaticClassInfo()},
      {"Extended", Of<TkboReportPage>(), "LeftMargin", TkboPaperXProperty::StaticClassInfo()},
      {"Extended", Of<TkboReportPage>(), "RightMargin", TkboPaperXProperty::StaticClassInfo()},
      {"Extended", Of<TkboReportPage>(), "TopMargin", TkboPaperYProperty::StaticClassInfo()},
      {"Extended", Of<TkboReportPage>(), "BottomMargin", TkboPaperYProperty::StaticClassInfo()},
      {"Integer", Of<TkboReportPage>(), "PaperSize", TkboPaperProperty::StaticClassInfo()},
      {nullptr, nullptr, "", TkboEventProperty::StaticClassInfo()},
      {"Boolean", nullptr, "", TkboBooleanProperty::StaticClassInfo()},
      {"TkboFrame", nullptr, "", TkboFrameProperty::StaticClassInfo()},
      {"TkboCustomFill", nullptr, "", TkboFillProperty::StaticClassInfo()},
      {"TPicture", nullptr, "", TkboPictureProperty::StaticClassInfo()},
      {"TBitmap", nullptr, "", TkboBitmapProperty::StaticClassInfo()},
      {"TkboDataSet", nullptr, "", TkboDataSetProperty::StaticClassInfo()},
      {"String", Of<TkboView>(), "DataField", TkboDataFieldProperty::StaticClassInfo()},
      {"TStrings", nullptr, "", TkboStringsProperty::StaticClassInfo()},
      {"TWideStrings", Of<TkboCustomMemoView>(), "Memo", TkboMemoProperty::StaticClassInfo()},
      {"TBrushStyle", nullptr, "", TkboBrushProperty::StaticClassInfo()},
      {"TkboFrameStyle", nullptr, "", TkboFrameStyleProperty::StaticClassInfo()},
      {"TkboFormat", Of<TkboMemoView>(), "DisplayFormat", TkboDisplayFormatProperty::StaticClassInfo()},
      {"TkboFormat", Of<TkboDMPMemoView>(), "DisplayFormat", TkboDisplayFormatProperty::StaticClassInfo()},
      {"String", Of<TkboMemoView>(), "Style", TkboStyleProperty::StaticClassInfo()},
      {"Extended", Of<TkboDataBand>(), "ColumnWidth", TkboLocSizeXProperty::StaticClassInfo()},
      {"Extended", Of<TkboDataBand>(), "ColumnGap", TkboLocSizeXProperty::StaticClassInfo()},
      {"String", Of<TkboPrintOptions>(), "Printer", TkboPrinterProperty::StaticClassInfo()},
      {"Integer", Of<TkboPrintOptions>(), "PrintOnSheet", TkboPaperProperty::StaticClassInfo()},
      {"Extended", nullptr, "NextCrossGap", TkboLocSizeXProperty::StaticClassInfo()},
      {"Extended", nullptr, "AddWidth", TkboLocSizeXProperty::StaticClassInfo()},
      {"Extended", nullptr, "AddHeight", TkboLocSizeYProperty::StaticClassInfo()},
  };
  return entries;
}

// Properties to hide for one class, as a single string with semicolons between the names and no
// spaces.
struct THiddenEntry {
  const kbo::ClassInfo* Class;
  const char* Names;
};

// A name can stand under several classes: DataSetName is listed for the report, the page, the view
// and the data band. To show such a property again everywhere, each of these rows has to change.
// Adjacent string literals join into one, so a name list split over two lines needs its semicolon
// at the break, as after DataSetName in the report's row.
const std::vector<THiddenEntry>& Hidden() {
  static const std::vector<THiddenEntry> entries = {
      {Of<TkboReport>(),
       "DefaultLanguage;IniFile;Name;Preview;ScriptLanguage;ScriptText;Tag;Variables;DataSetName;"
       "DotMatrixReport;OldStyleProgress;ShowProgress;StoreInDFM;ParentReport"},
      {Of<TkboEngineOptions>(), "NewSilentMode;MaxMemSize;PrintIfEmpty;SilentMode;TempDir;UseFileCache"},
      {Of<TkboPreviewOptions>(),
       "AllowEdit;Buttons;DoubleBuffered;Maximized;MDIChild;Modal;ShowCaptions;Zoom;ZoomMode"},
      {Of<TkboReportOptions>(), "CreateDate;LastChange;Compressed;Password"},
      {Of<TkboReportPage>(), "Bin;BinOtherPages;ColumnWidth;ColumnPositions;DataSetName;HGuides;VGuides"},
      {Of<TkboDMPPage>(), "BackPicture;Color;Font;Frame"},
      {Of<TkboReportComponent>(), "GroupIndex"},
      {Of<TkboView>(), "DataSetName;BrushStyle;URL"},
      {Of<TkboBand>(), "Vertical"},
      {Of<TkboDataBand>(), "DataSetName"},
      {Of<TkboGroupHeader>(), "DrillName"},
      {Of<TFont>(), "Height;Pitch"},
      {Of<TkboHighlight>(), "Active"},
      {Of<TkboPictureView>(), "ImageIndex"},
      {Of<TkboSubreport>(), "Page"},
      {Of<TkboDataPage>(), "Left;Tag;Top;Visible"},
      {Of<TkboCustomMemoView>(), "FirstParaBreak;LastParaBreak"},
  };
  return entries;
}

}  // namespace

void kboRegisterPropertyEditors() {
  for (const TEditorEntry& e : Editors()) {
    // The event row has a null Type, which must not be passed on as a string, so it is told apart
    // first and goes to its own registration call. The other rows pass an empty Name through
    // unchanged, which stands for any property of the type.
    if (!e.Type)
      kboPropertyEditors().RegisterEventEditor(e.Editor);
    else
      kboPropertyEditors().Register(QLatin1String(e.Type), e.Class, QLatin1String(e.Name), &e.Editor);
  }
  // Takes the class by reference, so a row in the hidden table must always name one, unlike a row
  // in the editor table.
  for (const THiddenEntry& e : Hidden()) kboHideProperties(*e.Class, QLatin1String(e.Names));
}

void kboUnregisterPropertyEditors() {
  // Passes exactly the strings that were hidden, so the two calls stay in step as long as both
  // read this table.
  for (const THiddenEntry& e : Hidden()) kboShowProperties(*e.Class, QLatin1String(e.Names));
  // Unregister gets only the editor, not the type or name it was added for. An editor with several
  // rows is therefore passed once for each: TkboLocSizeXProperty comes up six times, for Left,
  // Width, ColumnWidth, ColumnGap, NextCrossGap and AddWidth. Unregister has to accept such
  // repeats. The event editor goes through here as well, although it was added by a separate call.
  for (const TEditorEntry& e : Editors()) kboPropertyEditors().Unregister(e.Editor);
}
