// Datasets, dialog objects, the variables, arrays and styles collections,
// the engine and the outline for scripts, and the report functions.
#include <QWidget>

#include "model/bases/kboCustomEngine.h"
#include "model/bases/kboCustomPreviewPages.h"
#include "model/data/kboDataSet.h"
#include "model/data/kboDialogComponent.h"
#include "model/data/kboVariables.h"
#include "model/report/kboBand.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboStyles.h"
#include "model/scriptreport/kboClassMembers.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboStringList.h"
#include "platform/values/kboMath.h"
#include "platform/values/kboSysUtils.h"

namespace kboclassrtti {

using namespace zq_iclassesrtti;

// Moving and opening calls answer 0 like any call without a value; the rest return what the data
// set says. Names ending in .GET are reads of indexed properties with the field name as argument
// 0. No .SET name is handled, so field values are read but not written here.
Variant CallDataSet(TObject* instance, const QString& name, TzqMethodHelper* caller) {
  auto& ds = Self<TkboDataSet>(instance);
  if (name == u"OPEN") ds.Open();
  if (name == u"CLOSE") ds.Close();
  if (name == u"FIRST") ds.First();
  if (name == u"NEXT") ds.Next();
  if (name == u"PRIOR") ds.Prior();
  if (name == u"EOF") return ds.Eof();
  if (name == u"FIELDSCOUNT") return ds.FieldsCount();
  if (name == u"RECORDCOUNT") return ds.RecordCount();
  if (name == u"HASFIELD") return ds.HasField(StrArg(caller, 0));
  if (name == u"ISBLOBFIELD") return ds.IsBlobField(StrArg(caller, 0));
  // The caller supplies the list and the data set fills it, so the names come back in the argument
  // and the call itself answers 0.
  if (name == u"GETFIELDLIST") ds.GetFieldList(Required<TStrings>(caller, 0));
  if (name == u"DISPLAYTEXT.GET") return ds.GetDisplayText(StrArg(caller, 0));
  if (name == u"DISPLAYWIDTH.GET") return ds.GetDisplayWidth(StrArg(caller, 0));
  // The field type is turned into a plain number before it is handed to the script.
  if (name == u"FIELDTYPE.GET") return int(ds.GetFieldType(StrArg(caller, 0)));
  if (name == u"VALUE.GET") return ds.GetValue(StrArg(caller, 0));
  return 0;
}

Variant GetDataSet(TObject* instance, const QString& name) {
  if (name == u"RECNO") return Self<TkboDataSet>(instance).RecNo();
  return 0;
}

// A control with no widget, or one whose policy is Qt::NoFocus, is passed over silently, and the
// script gets the same 0 as when the focus moved.
Variant CallDialogControl(TObject* instance, const QString& name, TzqMethodHelper*) {
  // A control that takes no input focus (a label) is not a windowed one.
  if (name == u"SETFOCUS")
    if (QWidget* w = Self<TkboDialogControl>(instance).Control(); w && w->focusPolicy() != Qt::NoFocus)
      w->setFocus();
  return 0;
}

Variant CallDialogPage(TObject* instance, const QString& name, TzqMethodHelper*) {
  if (name == u"SHOWMODAL") return Self<TkboDialogPage>(instance).ShowModal();
  return 0;
}

Variant GetDialogPage(TObject* instance, const QString& name) {
  if (name == u"MODALRESULT") return Self<TkboDialogPage>(instance).ModalResult();
  return 0;
}

void SetDialogPage(TObject* instance, const QString& name, const Variant& value) {
  // The value is taken as an integer, the form in which GetDialogPage hands it back.
  if (name == u"MODALRESULT") Self<TkboDialogPage>(instance).SetModalResult(value.AsInteger());
}

Variant CallVariables(TObject* instance, const QString& name, TzqMethodHelper* caller) {
  // The engine built the collection before the call.
  if (name == u"CREATE") return zqObjectToVariant(instance);
  // Variables['Total'] := 5 arrives as VARIABLES.SET with 'Total' as argument 0 and 5 from
  // SetValueArg; the names are read as strings.
  auto& variables = Self<TkboVariables>(instance);
  if (name == u"VARIABLES.GET") return variables.GetVariable(StrArg(caller, 0));
  if (name == u"VARIABLES.SET") variables.SetVariable(StrArg(caller, 0), caller->SetValueArg());
  return 0;
}

// Differs from CallVariables in the index: it is passed on as the Variant the script gave, not
// turned into a string, so 1 and '1' reach the array as different types.
Variant CallArray(TObject* instance, const QString& name, TzqMethodHelper* caller) {
  if (name == u"CREATE") return zqObjectToVariant(instance);
  auto& array = Self<TkboArray>(instance);
  if (name == u"VARIABLES.GET") return array.GetVariable(caller->ParamValue(0));
  if (name == u"VARIABLES.SET") array.SetVariable(caller->ParamValue(0), caller->SetValueArg());
  return 0;
}

// Items has no writer: assigning an item does nothing.
Variant CallStyles(TObject* instance, const QString& name, TzqMethodHelper* caller) {
  // A script's own collection belongs to no report: the report it names
  // could be freed before it, so its Apply changes nothing.
  if (name == u"CREATE") return zqObjectToVariant(instance);
  // Reached only by members other than CREATE, which has returned the new object above.
  auto& styles = Self<TkboStyles>(instance);
  if (name == u"ITEMS.GET") return zqObjectToVariant(styles.GetItem(IntArg(caller, 0)));
  if (name == u"ADD") return zqObjectToVariant(styles.Add());
  if (name == u"FIND") return zqObjectToVariant(styles.Find(StrArg(caller, 0)));
  if (name == u"APPLY") styles.Apply();
  if (name == u"GETLIST") styles.GetList(Required<TStrings>(caller, 0));
  // ReadPath runs as the argument, before the load starts, so a refused path raises and the styles
  // are left untouched. SAVETOFILE does the same with WritePath, which asks for write access.
  if (name == u"LOADFROMFILE") styles.LoadFromFile(ReadPath(caller));
  if (name == u"LOADFROMSTREAM") styles.LoadFromStream(Required<TStream>(caller, 0));
  if (name == u"SAVETOFILE") styles.SaveToFile(WritePath(caller));
  if (name == u"SAVETOSTREAM") styles.SaveToStream(Required<TStream>(caller, 0));
  return 0;
}

Variant GetEngineOptions(TObject* instance, const QString& name) {
  if (name == u"DESTROYFORMS") return Self<TkboEngineOptions>(instance).DestroyForms();
  return 0;
}

void SetEngineOptions(TObject* instance, const QString& name, const Variant& value) {
  if (name == u"DESTROYFORMS") Self<TkboEngineOptions>(instance).SetDestroyForms(value.AsBoolean());
}

namespace {

// Gives a reference so that callers need no null test of their own: an engine without prepared
// pages raises a script error here.
TkboCustomPreviewPages& PagesOf(const TkboCustomEngine& engine) {
  if (!engine.PreviewPages()) throw EzqScriptError(QStringLiteral("The engine has no prepared pages"));
  return *engine.PreviewPages();
}

// A script that prints or breaks from the events of what the engine prints
// (a page header asking for a new page, which prints the header again) enters
// the engine once more on every level, with the engine's and the script's
// frames on the stack each time; the nesting stops long before the stack
// would, in every build.
constexpr int kboMaxEngineNesting = 32;

// Counts one level of script calls into the engine for as long as the object lives. The destructor
// takes the level back on every way out of the block, including an exception, so a failed call
// does not use up the limit.
class TkboEngineEntry {
 public:
  explicit TkboEngineEntry(const char* call) {
    // The test comes before the increment. With 31 levels open the next call passes and makes it
    // 32; the one after that is refused. A constructor that throws gets no destructor call, so the
    // refused level must not have been counted.
    if (Depth() >= kboMaxEngineNesting)
      throw EzqScriptError(
          QStringLiteral("Engine.%1 is called from the events of what the engine prints, more than %2 "
                         "levels deep")
              .arg(QLatin1String(call))
              .arg(kboMaxEngineNesting));
    ++Depth();
  }
  // A copy would lower the count a second time without having raised it.
  TkboEngineEntry(const TkboEngineEntry&) = delete;
  TkboEngineEntry& operator=(const TkboEngineEntry&) = delete;
  ~TkboEngineEntry() { --Depth(); }

 private:
  // One count is shared by all engines and by NewPage, NewColumn and ShowBand together, so a chain
  // that mixes them meets the same limit. It is a plain int without a lock, which presumes calls
  // from one thread at a time.
  static int& Depth() {
    static int depth = 0;
    return depth;
  }
};

}  // namespace

Variant CallEngine(TObject* instance, const QString& name, TzqMethodHelper* caller) {
  auto& engine = Self<TkboCustomEngine>(instance);
  if (name == u"ADDANCHOR") PagesOf(engine).AddAnchor(StrArg(caller, 0));
  if (name == u"GETANCHORPAGE") return PagesOf(engine).GetAnchorPage(StrArg(caller, 0));
  if (name == u"NEWPAGE") {
    // The entry needs its name: an unnamed temporary would be destroyed at its own semicolon,
    // before CallFromScript runs, and nested calls would go uncounted.
    const TkboEngineEntry entry("NewPage");
    engine.CallFromScript(TkboCustomEngine::TScriptCall::NewPage, nullptr);
  }
  if (name == u"NEWCOLUMN") {
    const TkboEngineEntry entry("NewColumn");
    engine.CallFromScript(TkboCustomEngine::TScriptCall::NewColumn, nullptr);
  }
  if (name == u"FREESPACE") return engine.FreeSpace();
  if (name == u"SHOWBAND") {
    // Counted before the band argument is looked at. If Required raises, unwinding destroys the
    // entry and the count is level again.
    const TkboEngineEntry entry("ShowBand");
    engine.CallFromScript(TkboCustomEngine::TScriptCall::ShowBand, &Required<TkboBand>(caller, 0));
  }
  if (name == u"STOPREPORT") engine.StopReport();
  return 0;
}

Variant CallOutline(TObject* instance, const QString& name, TzqMethodHelper* caller) {
  auto& outline = Self<TkboCustomOutline>(instance);
  if (name == u"ADDITEM") {
    // The engine is asked for only when the outline has preview pages; lacking either one, the
    // script gets the error below instead of a null pointer being used.
    const TkboCustomEngine* engine = outline.PreviewPages() ? outline.GetEngine() : nullptr;
    if (!engine) throw EzqScriptError(QStringLiteral("The outline has no engine"));
    // The item's position is the engine's current vertical position as a whole number, so a CurY
    // of 120.7 is stored as 121.
    outline.AddItem(StrArg(caller, 0), int(Round(engine->CurY())));
  }
  if (name == u"LEVELROOT") outline.LevelRoot();
  if (name == u"LEVELUP") outline.LevelUp();
  return 0;
}

// Formats the date with a pattern for the one part wanted and reads the text back as a number. For
// 9 March 2024, DAYOF gives "9" and so 9, MONTHOF gives 3 and YEAROF 2024.
Variant CallFunction(const QString& name, TzqMethodHelper* caller) {
  const char* pattern = name == u"DAYOF"     ? "d"
                        : name == u"MONTHOF" ? "m"
                        : name == u"YEAROF"  ? "yyyy"
                                             : nullptr;
  // Other names leave before argument 0 is read, so it need not be a date for them.
  if (!pattern) return 0;
  return StrToInt(FormatDateTime(QLatin1String(pattern), caller->ParamValue(0).AsDate()));
}

}  // namespace kboclassrtti
