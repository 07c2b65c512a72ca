// The report's objects for scripts: the object tree, views, memos, pictures,
// bands and the report itself. What would pull the tree from under a
// running report is refused, and object arguments are checked for their
// class before they are used.
#include "model/scriptreport/kboClassMembers.h"
#include "model/bases/kboCustomEngine.h"
#include "model/data/kboDataSet.h"
#include "model/data/kboVariables.h"
#include "model/kernel/kboRunHold.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboPictureView.h"
#include "model/report/kboBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/report/kboStyles.h"
#include "platform/graphics/kboPicture.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboList.h"
#include "platform/kernel/kboStringList.h"
#include "script/core/zq_iinterpreter.h"
#include "script/core/zq_iobjects.h"

namespace kboclassrtti {

using namespace zq_iclassesrtti;

namespace {

[[noreturn]] void RefuseInRun(const TComponent& obj, const char* what) {
  const QString name = obj.Name().isEmpty() ? obj.ClassName() : obj.Name();
  throw EzqScriptError(
      QStringLiteral("%1 cannot be %2 while its report runs").arg(name, QLatin1String(what)));
}

void CheckNotCovered(const TComponent& obj, const char* what) {
  if (TkboRunHold::Covers(obj)) RefuseInRun(obj, what);
}

// CheckNotInRun with Obj's report found already. The report is looked at
// before the class: an object of no report (what a script makes and frees
// in a loop) needs no class test.
void CheckNotInRunOf(const TkboComponent& obj, const TkboReport* report, const char* what) {
  CheckNotCovered(obj, what);
  if (!report || !(report->Preparing() || (report->Script() && report->Script()->IsRunning))) return;
  if (kbo::As<const TkboReport>(&obj) || kbo::As<const TkboPage>(&obj) || kbo::As<const TkboBand>(&obj))
    RefuseInRun(obj, what);
}

}  // namespace

bool CheckFreeable(const TObject& obj, const char* what) {
  if (const auto* k = kbo::As<const TkboComponent>(&obj)) {
    CheckHeldByRun(*k, what);
    return k->Parent() != nullptr;
  }
  if (const auto* c = kbo::As<const TComponent>(&obj)) CheckNotCovered(*c, what);
  return false;
}

void CheckContentsNotHeld(const TObject& obj, const char* what) {
  // What the engine holds itself (a data set it walks, a band it prints)
  // would change under it.
  if (const auto* c = kbo::As<const TComponent>(&obj);
      c && (TkboRunHold::Held(*c) || TkboRunHold::CoversContents(*c)))
    RefuseInRun(*c, what);
}

void CheckNotInRun(const TkboComponent& obj, const char* what) { CheckNotInRunOf(obj, obj.Report(), what); }

void CheckHeldByRun(const TkboComponent& obj, const char* what) {
  const TkboReport* report = obj.Report();
  CheckNotInRunOf(obj, report, what);
  // The engine holds the objects of the band it prints, and any data set
  // it walks, on its own stack.
  if ((report && report->Preparing()) || (TkboCustomEngine::AnyRunning() && kbo::As<const TkboDataSet>(&obj)))
    RefuseInRun(obj, what);
}

namespace {

// The component's list object of its children (or all its objects), which
// a script may free as it may a list it made. Each object in it is handed
// to the script with it: a list gives back only objects the script knows,
// so that one freed meanwhile reads as an error.
Variant ScriptList(TkboComponent& c, bool all) {
  TList* list = c.ListObject(all);
  for (int i = 0; i < list->Count(); ++i) zqObjectToVariant(list->Items(i));
  return zqConstructed(Variant(), list);
}

// The new parent of Obj: a report object that is neither Obj nor below it.
// An object that neither an owner nor the script holds (a prepared page's,
// held by its page; a prepared page, held by the preview's pages) keeps the
// one holder it has: it may change parents, but not leave its tree, where
// nothing would free it, nor, as a tree of its own, join one that would
// free it under its holder.
void MoveTo(TkboComponent& obj, const Variant& value) {
  TkboComponent* parent = zqVariantToObject<TkboComponent>(value);
  const QString name = obj.Name().isEmpty() ? obj.ClassName() : obj.Name();
  for (const TkboComponent* p = parent; p; p = p->Parent())
    if (p == &obj)
      throw EzqScriptError(
          QStringLiteral("%1 cannot be placed in itself or in one of its own objects").arg(name));
  if (!obj.Owner() && !zqIsScriptCreated(&obj) && !obj.Parent() != !parent)
    throw EzqScriptError(QStringLiteral("%1 belongs to the program: a script cannot %2")
                             .arg(name, parent ? QLatin1String("place it in another object")
                                               : QLatin1String("take it out of its parent")));
  CheckHeldByRun(obj, "moved");
  obj.SetParent(parent);
}

}  // namespace

Variant CallComponent(TObject* instance, const QString& name, TzqMethodHelper* caller) {
  auto& c = Self<TkboComponent>(instance);
  if (name == u"CLEAR") {
    CheckHeldByRun(c, "cleared");
    c.Clear();
  }
  if (name == u"FINDOBJECT") return zqObjectToVariant(c.FindObject(StrArg(caller, 0)));
  if (name == u"LOADFROMSTREAM") {
    CheckHeldByRun(c, "reloaded");
    c.LoadFromStream(Required<TStream>(caller, 0));
  }
  if (name == u"SAVETOSTREAM")
    c.SaveToStream(Required<TStream>(caller, 0), caller->ParamValue(1).AsBoolean(), false, false);
  if (name == u"SETBOUNDS")
    c.SetBounds(caller->ParamValue(0).AsDouble(), caller->ParamValue(1).AsDouble(),
                caller->ParamValue(2).AsDouble(), caller->ParamValue(3).AsDouble());
  return 0;
}

Variant GetComponent(TObject* instance, const QString& name) {
  auto& c = Self<TkboComponent>(instance);
  if (name == u"OBJECTS") return ScriptList(c, false);
  if (name == u"ALLOBJECTS") return ScriptList(c, true);
  if (name == u"PARENT") return zqObjectToVariant(c.Parent());
  if (name == u"PAGE") return zqObjectToVariant(c.Page());
  if (name == u"ABSLEFT") return c.AbsLeft();
  if (name == u"ABSTOP") return c.AbsTop();
  return 0;
}

void SetComponent(TObject* instance, const QString& name, const Variant& value) {
  if (name == u"PARENT") MoveTo(Self<TkboComponent>(instance), value);
}

Variant GetView(TObject* instance, const QString& name) {
  if (name == u"TAGSTR") return Self<TkboView>(instance).TagStr();
  return 0;
}

void SetView(TObject* instance, const QString& name, const Variant& value) {
  if (name == u"TAGSTR") Self<TkboView>(instance).SetTagStr(value.AsString());
}

Variant CallStretcheable(TObject* instance, const QString& name, TzqMethodHelper*) {
  if (name == u"CALCHEIGHT") return Self<TkboStretcheable>(instance).CalcHeight();
  return 0;
}

Variant CallMemoView(TObject* instance, const QString& name, TzqMethodHelper*) {
  if (name == u"CALCWIDTH") return Self<TkboCustomMemoView>(instance).CalcWidth();
  return 0;
}

Variant GetMemoView(TObject* instance, const QString& name) {
  auto& memo = Self<TkboCustomMemoView>(instance);
  if (name == u"TEXT") return memo.GetText();
  if (name == u"ANSITEXT") return QString::fromUtf8(memo.GetAnsiText());
  if (name == u"LINES") return zqObjectToVariant(memo.Memo());
  if (name == u"VALUE") return memo.Value();
  return 0;
}

void SetMemoView(TObject* instance, const QString& name, const Variant& value) {
  auto& memo = Self<TkboCustomMemoView>(instance);
  // Texts are Unicode already: there is no 8-bit character set to convert
  // from, so the value is set as it is.
  if (name == u"TEXT") memo.SetText(value.AsString());
  if (name == u"ANSITEXT") memo.SetAnsiText(value.AsUtf8());
  if (name == u"LINES") {
    TStrings* lines = zqVariantToObject<TStrings>(value);
    if (!lines) throw EzqObjectError(QStringLiteral("A TStrings is needed, not nil"));
    memo.Memo()->Assign(lines);
  }
}

Variant CallPictureView(TObject* instance, const QString& name, TzqMethodHelper* caller) {
  if (name == u"LOADFROMFILE") Self<TkboPictureView>(instance).Picture()->LoadFromFile(ReadPath(caller));
  return 0;
}

Variant GetBand(TObject* instance, const QString& name) {
  if (name == u"OVERFLOW") return Self<TkboBand>(instance).Overflow;
  return 0;
}

Variant CallReport(TObject* instance, const QString& name, TzqMethodHelper* caller) {
  auto& report = Self<TkboReport>(instance);
  if (name == u"CALC") return report.CalcFromScript(StrArg(caller, 0));
  if (name == u"GETDATASET") return zqObjectToVariant(report.GetDataset(StrArg(caller, 0)));
  if (name == u"LOADFROMFILE") {
    CheckNotInRun(report, "reloaded");
    return report.LoadFromFile(ReadPath(caller), false);
  }
  if (name == u"SAVETOFILE") report.SaveToFile(WritePath(caller));
  if (name == u"SHOWREPORT") {
    CheckNotInRun(report, "prepared again");
    report.ShowReport(true);
  }
  return 0;
}

Variant GetReport(TObject* instance, const QString& name) {
  auto& report = Self<TkboReport>(instance);
  if (name == u"TERMINATED") return report.Terminated();
  if (name == u"VARIABLES") return zqObjectToVariant(report.Variables());
  if (name == u"STYLES") return zqObjectToVariant(report.Styles());
  return 0;
}

void SetReport(TObject* instance, const QString& name, const Variant& value) {
  if (name == u"TERMINATED") Self<TkboReport>(instance).SetTerminated(value.AsBoolean());
}

}  // namespace kboclassrtti
