// The report library's registrations and its three handlers.
#include "model/scriptreport/kboClassRTTI.h"

#include "model/bases/kboCustomEngine.h"
#include "model/bases/kboCustomPreviewPages.h"
#include "model/data/kboDataSet.h"
#include "model/data/kboDialogComponent.h"
#include "model/data/kboVariables.h"
#include "model/objects/kboFill.h"
#include "model/objects/kboFormat.h"
#include "model/objects/kboFrame.h"
#include "model/objects/kboHighlight.h"
#include "model/objects/kboHyperlink.h"
#include "model/objects/kboLineView.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboPictureView.h"
#include "model/objects/kboShapeView.h"
#include "model/report/kboBand.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboPreviewOptions.h"
#include "model/report/kboPrintOptions.h"
#include "model/report/kboReport.h"
#include "model/report/kboReportOptions.h"
#include "model/report/kboStyles.h"
#include "model/report/kboSubreport.h"
#include "model/scriptreport/kboClassMembers.h"
#include "platform/graphics/kboUnits.h"
#include "platform/kernel/kboStringList.h"
#include "script/core/zq_iclasses.h"
#include "script/core/zq_iitems.h"
#include "script/tools/zq_itools.h"

namespace kboclassrtti {

using zq_iclassesrtti::TClassMembers;
using zq_iclassesrtti::TEnumType;
using zq_iclassesrtti::TMemberRegistrar;

namespace {

// The classes with members of their own. TWideStrings is a plain string
// list: the classes library's string-list members serve it.
const TClassMembers kMembers[] = {
    {&TWideStrings::StaticClassInfo, zq_iclassesrtti::CallStrings, zq_iclassesrtti::GetStrings,
     zq_iclassesrtti::SetStrings},
    {&TkboDataSet::StaticClassInfo, CallDataSet, GetDataSet, nullptr},
    {&TkboComponent::StaticClassInfo, CallComponent, GetComponent, SetComponent},
    {&TkboDialogControl::StaticClassInfo, CallDialogControl, nullptr, nullptr},
    {&TkboView::StaticClassInfo, nullptr, GetView, SetView},
    {&TkboStretcheable::StaticClassInfo, CallStretcheable, nullptr, nullptr},
    {&TkboCustomMemoView::StaticClassInfo, CallMemoView, GetMemoView, SetMemoView},
    {&TkboPictureView::StaticClassInfo, CallPictureView, nullptr, nullptr},
    {&TkboBand::StaticClassInfo, nullptr, GetBand, nullptr},
    {&TkboDialogPage::StaticClassInfo, CallDialogPage, GetDialogPage, SetDialogPage},
    {&TkboVariables::StaticClassInfo, CallVariables, nullptr, nullptr},
    {&TkboArray::StaticClassInfo, CallArray, nullptr, nullptr},
    {&TkboReport::StaticClassInfo, CallReport, GetReport, SetReport},
    {&TkboEngineOptions::StaticClassInfo, nullptr, GetEngineOptions, SetEngineOptions},
    {&TkboCustomEngine::StaticClassInfo, CallEngine, nullptr, nullptr},
    {&TkboCustomOutline::StaticClassInfo, CallOutline, nullptr, nullptr},
    {&TkboStyles::StaticClassInfo, CallStyles, nullptr, nullptr},
};

// The frame styles, restrictions and field types stop short of the model's
// newest members. The preview buttons take the model's bits.
const TEnumType kEnumTypes[] = {
    {"TkboStretchMode", false, "smDontStretch, smActualHeight, smMaxHeight"},
    {"TkboShiftMode", false, "smDontShift, smAlways, smWhenOverlapped"},
    {"TkboDuplexMode", false, "dmNone, dmVertical, dmHorizontal, dmSimplex"},
    {"TkboAlign", false, "baNone, baLeft, baRight, baCenter, baWidth, baBottom, baClient"},
    {"TkboFrameStyle", false, "fsSolid, fsDash, fsDot, fsDashDot, fsDashDotDot, fsDouble"},
    {"TkboFrameTypes", true, "ftLeft, ftRight, ftTop, ftBottom"},
    {"TkboHAlign", false, "haLeft, haRight, haCenter, haBlock"},
    {"TkboVAlign", false, "vaTop, vaBottom, vaCenter"},
    {"TkboRestrictions", true, "rfDontModify, rfDontSize, rfDontMove, rfDontDelete"},
    {"TkboShapeKind", false,
     "skRectangle, skRoundRectangle, skEllipse, skTriangle, skDiamond, skDiagonal1, skDiagonal2"},
    {"TkboPreviewButtons", true,
     "pbPrint, pbLoad, pbSave, pbExport, pbZoom, pbFind, pbTree, pbPageSetup, pbTools, pbEdit, pbNavigator, "
     "pbExportQuick"},
    {"TkboZoomMode", false, "zmDefault, zmWholePage, zmPageWidth, zmManyPages"},
    {"TkboPrintPages", false, "ppAll, ppOdd, ppEven"},
    {"TkboDMPFontStyles", true,
     "fsxBold, fsxItalic, fsxUnderline, fsxSuperScript, fsxSubScript, fsxCondensed, fsxWide, fsx12cpi, "
     "fsx15cpi"},
    {"TkboRangeBegin", false, "rbFirst, rbCurrent"},
    {"TkboRangeEnd", false, "reLast, reCurrent, reCount"},
    {"TkboFieldType", false, "fftNumeric, fftString, fftBoolean"},
    {"TkboFormatKind", false, "fkText, fkNumeric, fkDateTime, fkBoolean"},
    {"TkboFillType", false, "ftBrush, ftGradient, ftGlass"},
    {"TkboVisibilityTypes", true, "vsPreview, vsExport, vsPrint"},
};

// The report functions with their categories; IIF and the aggregates are
// declared for the designer's list, the report registering working ones.
const std::pair<const char*, const char*> kFunctions[] = {
    {"function DayOf(Date: TDateTime): Integer", "ctDate"},
    {"function MonthOf(Date: TDateTime): Integer", "ctDate"},
    {"function YearOf(Date: TDateTime): Integer", "ctDate"},
    {"function IIF(Expr: Boolean; TrueValue, FalseValue: Variant): Variant", "ctOther"},
    {"function SUM(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant", "ctAggregate"},
    {"function AVG(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant", "ctAggregate"},
    {"function MIN(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant", "ctAggregate"},
    {"function MAX(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant", "ctAggregate"},
    {"function COUNT(Band: Variant = 0; Flags: Integer = 0): Variant", "ctAggregate"},
};

void AddConstants(TzqScript* script) {
  // The script sees the model's own C++ constants under the same names, so a change to a unit
  // there reaches scripts without an edit here. All six are declared Extended, as are the bounds
  // and heights they get combined with.
  const auto extended = QStringLiteral("Extended");
  script->AddConst(QStringLiteral("kb01cm"), extended, kb01cm);
  script->AddConst(QStringLiteral("kb1cm"), extended, kb1cm);
  script->AddConst(QStringLiteral("kb01in"), extended, kb01in);
  script->AddConst(QStringLiteral("kb1in"), extended, kb1in);
  script->AddConst(QStringLiteral("kb1CharX"), extended, kb1CharX);
  script->AddConst(QStringLiteral("kb1CharY"), extended, kb1CharY);
}

// Registers the script's enumerations and sets from kEnumTypes, then adds one button name the
// table leaves out. The rows hold names without values, so the order within a row matters: a name
// inserted in the middle would shift those after it, and new names belong at the end, in the
// model's order.
void AddEnumTypes(TzqScript* script, const TMemberRegistrar& r) {
  r.Enums(kEnumTypes);
  // The refresh button has no button of the model's.
  auto* refresh =
      kbo::Create<TzqVariable>(QStringLiteral("pbRefresh"), fvtEnum, QStringLiteral("TkboPreviewButtons"));
  // Zero has no bit set, so joining pbRefresh to other buttons' bits leaves them unchanged: a
  // script that names it finds a known identifier, and the model receives nothing it lacks.
  refresh->Value = zqIntToVariant(0);
  // The name stands for a constant though it is built as a variable; without this mark an
  // assignment in a script could give it another button's bit.
  refresh->IsReadOnly = true;
  script->AddItem(QStringLiteral("pbRefresh"), refresh);
}

// TkboCustomFill goes first because the three concrete fills name it as their ancestor. Calling
// this again is harmless, which AddClasses relies on.
void AddFills(const TMemberRegistrar& r) {
  r.Add(TkboCustomFill::StaticClassInfo(), "TPersistent");
  r.Add(TkboGlassFill::StaticClassInfo(), "TkboCustomFill");
  r.Add(TkboBrushFill::StaticClassInfo(), "TkboCustomFill");
  r.Add(TkboGradientFill::StaticClassInfo(), "TkboCustomFill");
}

// A class of a layer above the model, when it is there.
// Published properties a script reads but never writes: where the program
// keeps its settings and temporary files is no template's choice.
void KeepFromScripts(TzqClassVariable& c, std::initializer_list<const char*> names) {
  // A name that Find does not know is passed over without an error. When one of these properties
  // is renamed in the model, the string in the caller's list has to follow, or the property stays
  // writable for scripts.
  for (const char* name : names)
    if (TzqCustomHelper* member = c.Find(QLatin1String(name))) member->IsReadOnly = true;
}

// Looks the class up by its name at run time, so this library needs no header of the layer that
// defines it. When GetClass answers null, the class is left out and registration goes on. The
// ancestor must be registered by then, as for a direct Add.
void AddByName(const TMemberRegistrar& r, const char* name, const char* ancestor) {
  if (const kbo::ClassInfo* c = kbo::GetClass(QLatin1String(name))) r.Add(*c, ancestor);
}

// Registers the classes from the roots down. Ancestors are given by name, so each class stands
// after its ancestor: TkboComponent, TkboReportComponent, TkboView, TkboStretcheable,
// TkboCustomMemoView, TkboMemoView. Keep that order when adding one. Members declared in the
// lambdas must be served by the class's row in kMembers: a ReadWrite property needs a getter and a
// setter there, a ReadOnly one a getter, and a method the call handler.
void AddClasses(TzqScript* script, const TMemberRegistrar& r) {
  r.Add(TkboHyperlink::StaticClassInfo(), "TPersistent");
  AddFills(r);
  r.Add(TkboFillGaps::StaticClassInfo(), "TPersistent");
  // This string list is registered only when the script already knows TPersistent. The memo's
  // Lines property further down is declared with this type.
  if (script->FindClass(QStringLiteral("TPersistent")))
    r.Add(TWideStrings::StaticClassInfo(), "TPersistent", [&](TzqClassVariable& c) {
      // Each string is a Pascal declaration that gives the name, the parameters and the result in
      // one piece. The handler in kMembers has to recognise the same names, so the declaration and
      // the handler change together.
      r.Methods(
          c, {"constructor Create", "function Add(const S: string): Integer",
              "function AddObject(const S: string; AObject: TObject): Integer", "procedure Clear",
              "procedure Delete(Index: Integer)", "function IndexOf(const S: string): Integer",
              "procedure Insert(Index: Integer; const S: string)",
              "procedure LoadFromFile(const FileName: string)", "procedure LoadFromStream(Stream: TStream)",
              "procedure SaveToFile(const FileName: string)", "procedure SaveToStream(Stream: TStream)"});
      r.ReadOnly(c, "Count", "Integer");
      r.Indexed(c, "Objects", "Integer", "TObject", false);
      // Strings is the default property, so a script may write List[0] for List.Strings[0].
      // Objects, declared with plain Indexed, has to be named.
      r.ByDefault(c, "Strings", "Integer", "string", false);
      r.ReadWrite(c, "Text", "string");
    });
  // Known already: nothing changes.
  AddFills(r);

  // Field data is reached by field name, as in DataSet.Value['Price'], since these properties are
  // indexed by String. None of them is a default property, so the name Value cannot be dropped.
  // The class has no setter in kMembers, and accordingly nothing here is declared ReadWrite.
  r.Add(TkboDataSet::StaticClassInfo(), "TComponent", [&](TzqClassVariable& c) {
    r.Methods(c, {"procedure Open", "procedure Close", "procedure First", "procedure Next", "procedure Prior",
                  "function Eof: Boolean", "function FieldsCount: Integer",
                  "function HasField(const fName: String): Boolean",
                  "function IsBlobField(const fName: String): Boolean", "function RecordCount: Integer",
                  "procedure GetFieldList(List: TStrings)"});
    r.ReadOnly(c, "RecNo", "Integer");
    r.Indexed(c, "DisplayText", "String", "String", true);
    r.Indexed(c, "DisplayWidth", "String", "Integer", true);
    // TkboFieldType is one of the enumerations of kEnumTypes, which is why AddEnumTypes runs
    // before the classes are registered.
    r.Indexed(c, "FieldType", "String", "TkboFieldType", true);
    r.Indexed(c, "Value", "String", "Variant", true);
  });
  r.Add(TkboUserDataSet::StaticClassInfo(), "TkboDataSet");
  r.Add(TkboCustomDBDataSet::StaticClassInfo(), "TkboDataSet");
  // These members are inherited by bands, views, pages and the report itself, all of which descend
  // from TkboComponent. SaveChildren has a default, so a script may call SaveToStream with the
  // stream alone and get the children saved too.
  r.Add(TkboComponent::StaticClassInfo(), "TComponent", [&](TzqClassVariable& c) {
    r.Methods(c, {"procedure Clear", "function FindObject(s: String): TkboComponent",
                  "procedure LoadFromStream(Stream: TStream)",
                  "procedure SaveToStream(Stream: TStream; SaveChildren: Boolean = True)",
                  "procedure SetBounds(ALeft, ATop, AWidth, AHeight: Extended)"});
    // ReadOnly stops a script from putting another list in place of this one; it says nothing
    // about the items inside the list.
    r.ReadOnly(c, "Objects", "TList");
    r.ReadOnly(c, "AllObjects", "TList");
    r.ReadWrite(c, "Parent", "TkboComponent");
    // TkboPage is registered only further down. A member's type may be named ahead of its class,
    // while an ancestor is always registered first.
    r.ReadOnly(c, "Page", "TkboPage");
    r.ReadOnly(c, "AbsLeft", "Extended");
    r.ReadOnly(c, "AbsTop", "Extended");
  });
  r.Add(TkboReportComponent::StaticClassInfo(), "TkboComponent");
  r.Add(TkboDialogComponent::StaticClassInfo(), "TkboReportComponent");
  r.Add(TkboDialogControl::StaticClassInfo(), "TkboReportComponent",
        [&](TzqClassVariable& c) { r.Methods(c, {"procedure SetFocus"}); });
  r.Add(TkboFrameLine::StaticClassInfo(), "TPersistent");
  r.Add(TkboFrame::StaticClassInfo(), "TPersistent");
  r.Add(TkboView::StaticClassInfo(), "TkboReportComponent",
        [&](TzqClassVariable& c) { r.ReadWrite(c, "TagStr", "String"); });
  r.Add(TkboShapeView::StaticClassInfo(), "TkboView");
  r.Add(TkboStretcheable::StaticClassInfo(), "TkboView",
        [&](TzqClassVariable& c) { r.Methods(c, {"function CalcHeight: Extended"}); });
  r.Add(TkboHighlight::StaticClassInfo(), "TPersistent");
  r.Add(TkboFormat::StaticClassInfo(), "TPersistent");
  // Text, AnsiText and Lines can all be written, so SetMemoView has to handle the three of them,
  // while Value is only read. The memo classes below inherit these members and need no rows of
  // their own in kMembers.
  r.Add(TkboCustomMemoView::StaticClassInfo(), "TkboStretcheable", [&](TzqClassVariable& c) {
    r.Methods(c, {"function CalcWidth: Extended"});
    r.ReadWrite(c, "Text", "String");
    r.ReadWrite(c, "AnsiText", "String");
    r.ReadWrite(c, "Lines", "TWideStrings");
    r.ReadOnly(c, "Value", "Variant");
  });
  r.Add(TkboMemoView::StaticClassInfo(), "TkboCustomMemoView");
  r.Add(TkboSysMemoView::StaticClassInfo(), "TkboCustomMemoView");
  // The TkboDMP classes are fetched by name because they belong to a layer above. Each still
  // follows its ancestor, here TkboCustomMemoView, registered a few lines earlier.
  AddByName(r, "TkboDMPMemoView", "TkboCustomMemoView");
  r.Add(TkboCustomLineView::StaticClassInfo(), "TkboStretcheable");
  r.Add(TkboLineView::StaticClassInfo(), "TkboCustomLineView");
  AddByName(r, "TkboDMPLineView", "TkboCustomLineView");
  AddByName(r, "TkboDMPCommand", "TkboView");
  r.Add(TkboPictureView::StaticClassInfo(), "TkboView",
        [&](TzqClassVariable& c) { r.Methods(c, {"procedure LoadFromFile(filename: String)"}); });
  r.Add(TkboSubreport::StaticClassInfo(), "TkboView");
  r.Add(TkboBand::StaticClassInfo(), "TkboReportComponent",
        [&](TzqClassVariable& c) { r.ReadOnly(c, "Overflow", "Boolean"); });
  // TkboDataBand has to be in this first group, as the six bands of the next loop name it as their
  // ancestor.
  for (const kbo::ClassInfo* c :
       {&TkboDataBand::StaticClassInfo(), &TkboHeader::StaticClassInfo(), &TkboFooter::StaticClassInfo()})
    r.Add(*c, "TkboBand");
  for (const kbo::ClassInfo* c : {&TkboMasterData::StaticClassInfo(), &TkboDetailData::StaticClassInfo(),
                                  &TkboSubdetailData::StaticClassInfo(), &TkboDataBand4::StaticClassInfo(),
                                  &TkboDataBand5::StaticClassInfo(), &TkboDataBand6::StaticClassInfo()})
    r.Add(*c, "TkboDataBand");
  // These ten descend straight from TkboBand and add no script members, so a loop with one
  // ancestor name serves them all. A band that needs members of its own has to leave the loop and
  // get an Add with a lambda.
  for (const kbo::ClassInfo* c : {&TkboPageHeader::StaticClassInfo(), &TkboPageFooter::StaticClassInfo(),
                                  &TkboColumnHeader::StaticClassInfo(), &TkboColumnFooter::StaticClassInfo(),
                                  &TkboGroupHeader::StaticClassInfo(), &TkboGroupFooter::StaticClassInfo(),
                                  &TkboReportTitle::StaticClassInfo(), &TkboReportSummary::StaticClassInfo(),
                                  &TkboChild::StaticClassInfo(), &TkboOverlay::StaticClassInfo()})
    r.Add(*c, "TkboBand");
  r.Add(TkboPage::StaticClassInfo(), "TkboComponent");
  r.Add(TkboReportPage::StaticClassInfo(), "TkboPage");
  r.Add(TkboDialogPage::StaticClassInfo(), "TkboPage", [&](TzqClassVariable& c) {
    r.Methods(c, {"function ShowModal: Integer"});
    r.ReadWrite(c, "ModalResult", "Integer");
  });
  AddByName(r, "TkboDMPPage", "TkboReportPage");
  r.Add(TkboDataPage::StaticClassInfo(), "TkboPage");
  // DestroyForms is declared here and served by GetEngineOptions and SetEngineOptions. TempDir and
  // UseFileCache are published properties, so they are not declared, only marked read-only.
  r.Add(TkboEngineOptions::StaticClassInfo(), "TPersistent", [&](TzqClassVariable& c) {
    r.ReadWrite(c, "DestroyForms", "Boolean");
    KeepFromScripts(c, {"TempDir", "UseFileCache"});
  });
  r.Add(TkboPrintOptions::StaticClassInfo(), "TPersistent");
  r.Add(TkboPreviewOptions::StaticClassInfo(), "TPersistent");
  r.Add(TkboReportOptions::StaticClassInfo(), "TPersistent");
  r.Add(TkboVariable::StaticClassInfo(), "TCollectionItem");
  r.Add(TkboVariables::StaticClassInfo(), "TCollection", [&](TzqClassVariable& c) {
    r.Methods(c, {"constructor Create"});
    // Variables are indexed by name, so Variables['Total'] works without naming the property.
    // TkboArray below takes a Variant as its index instead, so its keys need not be strings. Both
    // classes have only a call handler in kMembers, which therefore serves the indexed access as
    // well.
    r.ByDefault(c, "Variables", "String", "Variant", false);
  });
  r.Add(TkboStyleItem::StaticClassInfo(), "TCollectionItem");
  r.Add(TkboStyles::StaticClassInfo(), "TCollection", [&](TzqClassVariable& c) {
    r.Methods(c, {"constructor Create(AReport: TkboReport)"});
    // The default index of the styles is a position, not a name: Styles[0] is the first style, and
    // a style is looked up by name with Find.
    r.ByDefault(c, "Items", "Integer", "TkboStyleItem", false);
    r.Methods(c,
              {"function Add: TkboStyleItem", "function Find(const Name: String): TkboStyleItem",
               "procedure Apply", "procedure GetList(List: TStrings)",
               "procedure LoadFromFile(const FileName: String)", "procedure LoadFromStream(Stream: TStream)",
               "procedure SaveToFile(const FileName: String)", "procedure SaveToStream(Stream: TStream)"});
  });
  r.Add(TkboArray::StaticClassInfo(), "TCollection", [&](TzqClassVariable& c) {
    r.Methods(c, {"constructor Create"});
    r.ByDefault(c, "Variables", "Variant", "Variant", false);
  });
  // The script is given the address of the program's one object, not a copy, so what one script
  // stores there another can read. The object has to outlive every script it is added to.
  script->AddObject(QStringLiteral("kboGlobalVariables"), &kboGlobalVariables());
  // Variables and Styles are typed with classes registered above. Terminated is the one property
  // declared writable here, through SetReport. Pascal names ignore case, so the TkboDataset that
  // GetDataset answers is the class registered as TkboDataSet.
  r.Add(TkboReport::StaticClassInfo(), "TkboComponent", [&](TzqClassVariable& c) {
    r.Methods(c, {"function Calc(const Expr: String): Variant",
                  "function GetDataset(const Alias: String): TkboDataset",
                  "function LoadFromFile(const FileName: String): Boolean",
                  "procedure SaveToFile(const FileName: String)", "procedure ShowReport"});
    r.ReadWrite(c, "Terminated", "Boolean");
    r.ReadOnly(c, "Variables", "TkboVariables");
    r.ReadOnly(c, "Styles", "TkboStyles");
    KeepFromScripts(c, {"IniFile"});
  });
  AddByName(r, "TkboPreview", "TControl");
  // The engine's row in kMembers has a call handler and neither getter nor setter, so FreeSpace is
  // declared as a function rather than a property. TkboEngine, fetched by name below, inherits
  // these methods.
  r.Add(TkboCustomEngine::StaticClassInfo(), "TPersistent", [&](TzqClassVariable& c) {
    r.Methods(c, {"procedure AddAnchor(const Text: String)", "procedure NewPage", "procedure NewColumn",
                  "procedure ShowBand(Band: TkboBand)", "procedure StopReport",
                  "function FreeSpace: Extended", "function GetAnchorPage(const Text: String): Integer"});
  });
  AddByName(r, "TkboEngine", "TkboCustomEngine");
  r.Add(TkboCustomOutline::StaticClassInfo(), "TPersistent", [&](TzqClassVariable& c) {
    r.Methods(c, {"procedure AddItem(const Text: String)", "procedure LevelRoot", "procedure LevelUp"});
  });
  AddByName(r, "TkboOutline", "TkboCustomOutline");
}

}  // namespace

// Fills the script in dependency order: constants, then enumerations, then the classes whose
// members use them, and the free functions last. The registrar is built from kMembers first, as it
// needs each class's handlers by the time that class is added.
TFunctions::TFunctions(TzqScript* script) : TzqRTTIModule(script) {
  const TMemberRegistrar r(script, kMembers);
  AddConstants(script);
  r.IntConstants({{"clTransparent", 0x1FFFFFFF}, {"crHand", 150}, {"crZoom", 151}, {"crFormat", 152}});
  AddEnumTypes(script, r);
  AddClasses(script, r);
  // One handler serves all the functions: the script passes the called function's name, and
  // CallFunction chooses by it, taking the arguments from the caller. The object and class are
  // ignored because these functions belong to no class. A new row in kFunctions that should
  // compute something here also needs its case in CallFunction.
  const TzqCallMethodNewEvent functions = [](TObject*, const kbo::ClassInfo*, const QString& name,
                                             TzqMethodHelper* caller) { return CallFunction(name, caller); };
  for (const auto& [syntax, category] : kFunctions)
    script->AddMethod(QLatin1String(syntax), functions, QLatin1String(category), QString());
}

}  // namespace kboclassrtti
