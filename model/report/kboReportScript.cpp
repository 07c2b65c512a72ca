// The report script: PrepareScript registers the report's objects and the
// functions its expressions use and compiles the script; the report's
// events call the script procedures they name.
#include <QFileInfo>
#include <QHash>

#include "model/bases/kboCustomEngine.h"
#include "model/bases/kboCustomPreviewPages.h"
#include "model/data/kboVariables.h"
#include "model/objects/kboPictureView.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboExpressionCache.h"
#include "model/report/kboKB2Events.h"
#include "model/report/kboReport.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/values/kboSysUtils.h"
#include "script/core/zq_iclasses.h"
#include "script/core/zq_iinterpreter.h"
#include "script/core/zq_ilimits.h"
#include "script/core/zq_iobjects.h"

namespace {

// A script argument given as source text: Calc of it in the context of the
// procedure running, or Default when it is blank.
Variant CalcArgument(TkboReport& report, const Variant& text, const Variant& fallback = 0) {
  const QString source = text.AsString().trimmed();
  return source.isEmpty() ? fallback : report.Calc(source, report.Script()->RunningProgram);
}

// An object a script freed while the engine held it (or one going with its
// owner): its handle is gone, and no event hands it to a script again.
bool Gone(const TComponent* c) { return c->Freed() || c->IsDestroying(); }

bool Gone(const TObject* obj) {
  if (obj->Freed()) return true;
  const auto* c = kbo::As<const TComponent>(obj);
  return c && c->IsDestroying();
}

}  // namespace

void TkboReport::CreateScript() {
  FOwnScript = kbo::MakeOwned<TzqScript>(nullptr);
  FScript = FOwnScript.get();
  FExpressionCache = kbo::MakeOwned<TkboExpressionCache>(FScript);
  FExpressionCache->ScriptLanguage = FScriptLanguage;
  // Every statement passes here: a stop request reaches the script, and a
  // long run lets the window answer, so that its Cancel can make one.
  FScript->SetOnRunLine(
      [this](TzqScript* sender, const QString&, const QString&) { CheckScriptStop(*sender); });
}

void TkboReport::CheckScriptStop(TzqScript& sender) {
  // A stop already asked for (Terminated, a signal) is seen at once. While
  // the report prepares (the main block runs before the engine and loops as
  // long as a handler), the window is let answer, so that its Cancel can
  // make one, every few statements only: reading the clock costs more than
  // a statement. What the scripts hold grows without a size check too (many
  // small values): the run's budget is looked at now and then.
  static unsigned lines = 0;
  ++lines;
  bool stop = Terminated();
  if (!stop && (lines & 15) == 0 && Preparing()) stop = CancelRequested();
  if ((lines & 4095) == 0) zqCheckRunMemory();
  if (stop) sender.Terminate();
}

void TkboReport::AddFunction(const QString& syntax, const QString& category, const QString& description) {
  FUserFunctions.append({syntax, category, description});
  RegisterUserFunction(*FScript, FUserFunctions.last());
}

void TkboReport::RegisterUserFunction(TzqScript& script, const TkboUserFunction& function) {
  // The declaration's types must be those the script compiles with: the
  // library's, which a script not yet prepared does not hold.
  script.AddRTTI();
  script.AddMethodWithArgs(
      function.Syntax,
      [this](TObject*, const kbo::ClassInfo*, const QString& methodName, Variant& params) {
        return OnUserFunction ? OnUserFunction(methodName, params) : Variant();
      },
      function.Category, function.Description);
}

void TkboReport::RegisterScriptFunctions(TkboReport* activeReport) {
  TzqScript& script = *FScript;
  const auto add = [&](const char* syntax, auto handler) {
    script.AddMethodWithArgs(
        QLatin1String(syntax),
        [activeReport, handler](TObject*, const kbo::ClassInfo*, const QString& name, Variant& params) {
          return handler(*activeReport, name, params);
        });
  };
  add("function Get(Name: String): Variant", [](TkboReport& report, const QString&, Variant& params) {
    return report.GetValue(VarArrayGet(params, {0}));
  });
  add("procedure Set(Name: String; Value: Variant)", [](TkboReport& report, const QString&, Variant& params) {
    report.Variables()->SetVariable(VarArrayGet(params, {0}).AsString(), VarArrayGet(params, {1}));
    return Variant();
  });
  add("macrofunction IIF(Expr: Boolean; TrueValue, FalseValue: Variant): Variant",
      [](TkboReport& report, const QString&, Variant& params) {
        // What fails in here is nobody's error.
        ++report.FQuietCalcs;
        const kbo::ScopeGuard quiet([&report] { --report.FQuietCalcs; });
        try {
          TzqScript* context = report.Script()->RunningProgram;
          const bool condition = report.Calc(VarArrayGet(params, {0}).AsString(), context) == Variant(true);
          return report.Calc(VarArrayGet(params, {condition ? 1 : 2}).AsString(), context);
        } catch (const Exception&) {
          return Variant();
        }
      });
  const auto aggregate = [](TkboReport& report, const QString& name, Variant& params) {
    const bool count = name == QLatin1String("COUNT");
    const int first = count ? 0 : 1;
    const QString expression = count ? QString() : VarArrayGet(params, {0}).AsString();
    TkboBand* band = report.AggregateBand(CalcArgument(report, VarArrayGet(params, {first})), name);
    const int flags = CalcArgument(report, VarArrayGet(params, {first + 1})).AsInteger();
    if (!report.Engine()) throw Exception(QStringLiteral("%1: no engine to compute it").arg(name));
    return report.Engine()->GetAggregateValue(name, expression, band, flags);
  };
  add("macrofunction SUM(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant", aggregate);
  add("macrofunction AVG(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant", aggregate);
  add("macrofunction MIN(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant", aggregate);
  add("macrofunction MAX(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant", aggregate);
  add("macrofunction COUNT(Band: Variant = 0; Flags: Integer = 0): Variant", aggregate);
}

TkboBand* TkboReport::AggregateBand(const Variant& value, const QString& function) const {
  // Bands reach the script as object handles; anything else is no band.
  const auto refuse = [&] {
    return Exception(QStringLiteral("%1: %2 is no data band of this report").arg(function, VarToStr(value)));
  };
  if (VarIsNull(value) || VarIsEmpty(value) || (VarIsOrdinal(value) && value.AsInteger() == 0))
    return nullptr;
  if (!VarIsOrdinal(value)) throw refuse();
  auto* band = kbo::As<TkboDataBand>(zqFindObject(value));
  if (!band || band->Report() != this) throw refuse();
  return band;
}

Variant TkboReport::GetValue(const Variant& nameValue) {
  const QString name = nameValue.AsString();
  Variant value;
  if (LookupValue(name, value)) return value;
  // An aggregate written as a name: Get('SUM(x)').
  const qsizetype paren = name.indexOf(u'(');
  if (paren >= 0) {
    const QString function = name.left(paren).trimmed().toUpper();
    for (const char* aggregate : {"SUM", "MIN", "MAX", "AVG", "COUNT"})
      if (function == QLatin1String(aggregate)) return Calc(name);
  }
  if (TkboKB2Events* hooks = kboKB2Events(); hooks && hooks->UnknownName)
    return hooks->UnknownName(this, name);
  FErrors.Add(kboResources().Get(QStringLiteral("clUnknownVar")) + u' ' + name);
  return value;
}

bool TkboReport::PrepareScript(TkboReport* activeReport) {
  TkboReport* parent = FParentReportObject.get();
  // 1. The script's own parent, kept from before the report first used it.
  if (!FSavedParentScript && (!parent || FScript->Parent() != parent->Script()))
    FSavedParentScript = FScript->Parent();
  if (parent) parent->FSavedParentScript = FSavedParentScript;
  // 2.
  if (!activeReport) activeReport = this;
  // 3. The parent template's script first, with the host's functions.
  if (parent) {
    for (const TkboUserFunction& function : FUserFunctions) {
      parent->FUserFunctions.append(function);
      RegisterUserFunction(*parent->FScript, function);
    }
    if (!parent->PrepareScript(activeReport)) {
      FErrors.Add(Format(kboResources().Get(QStringLiteral("clScrError")),
                         {QStringLiteral("Parent report: ") + FParentReport + QStringLiteral(" Line: ") +
                              parent->FScript->ErrorPos,
                          parent->FScript->ErrorMsg}));
      return false;
    }
  }
  // 4.
  FExpressionCache->Clear();
  FExpressionCache->ScriptLanguage = FScriptLanguage;
  // 5. What the last preparation for ActiveReport registered goes.
  FScript->AddRTTI();
  FScript->ClearItems(activeReport);
  const void* const ownerTag = FScript->OwnerTag;
  FScript->OwnerTag = activeReport;
  const kbo::ScopeGuard restoreTag([&] { FScript->OwnerTag = ownerTag; });
  FScript->MainProgram = true;
  // A script's dialogs would wait for ever for a user who isn't there.
  FScript->Unattended = FEngineOptions->Unattended();
  FScript->SetParent(parent ? parent->Script() : FSavedParentScript.get());
  // The file policy keeps the script off its own template and reads it the
  // files beside it.
  if (!FFileName.isEmpty()) {
    const QFileInfo file(FFileName);
    FScript->ReportFile = file.absoluteFilePath();
    FScript->BaseFolder = file.absolutePath();
  }
  // 6. The objects, or the active report's of the same names.
  QHash<QString, TkboComponent*> activeObjects;
  if (activeReport != this)
    for (TkboComponent* c : activeReport->AllObjects())
      if (!activeObjects.contains(c->Name())) activeObjects.insert(c->Name(), c);
  for (TkboComponent* object : AllObjects()) {
    TkboComponent* working = activeObjects.value(object->Name(), object);
    working->SetIsDesigning(false);
    {
      TzqScript* const activeScript = activeReport->FScript;
      activeReport->FScript = FScript;
      const kbo::ScopeGuard restoreScript([&] { activeReport->FScript = activeScript; });
      working->PrepareObject();
    }
    if (auto* picture = kbo::As<TkboPictureView>(working)) picture->SetPictureChanged(true);
    if (!object->IsAncestor() && !object->Name().isEmpty()) FScript->AddObject(object->Name(), working);
  }
  // 7.
  FScript->AddObject(QStringLiteral("Report"), activeReport);
  FScript->AddObject(QStringLiteral("Engine"), activeReport->Engine());
  TkboCustomPreviewPages* pages = activeReport->PreviewPages();
  FScript->AddObject(QStringLiteral("Outline"), pages ? pages->Outline() : nullptr);
  FScript->AddVariable(QStringLiteral("Value"), QStringLiteral("Variant"), Null());
  FScript->AddVariable(QStringLiteral("Self"), QStringLiteral("TkboView"), Null());
  RegisterScriptFunctions(activeReport);
  // 8.
  if (TkboKB2Events* hooks = kboKB2Events(); hooks && hooks->PrepareScript)
    hooks->PrepareScript(activeReport);
  // 9. ("Value" and "Self" are looked up once the script has compiled.)
  FOwnGet = activeReport == this ? FScript->FindLocal(QStringLiteral("Get")) : nullptr;
  FOwnGetScript.reset();
  // 10.
  FScript->SetLines(FScriptText.get());
  FScript->SetSyntaxType(FScriptLanguage);
  if (FScript->Compile()) return true;
  FErrors.Add(
      Format(kboResources().Get(QStringLiteral("clScrError")), {FScript->ErrorPos, FScript->ErrorMsg}));
  return false;
}

void TkboReport::DoNotifyEvent(TObject* obj, const QString& eventName, bool runAlways) {
  if (!ScriptEventsRun(eventName, runAlways) || Gone(obj)) return;
  FScript->CallFunction(eventName, VarArrayOf({zqObjectToVariant(obj)}), true);
}

void TkboReport::DoParamEvent(const QString& eventName, std::vector<Variant>& params, bool runAlways) {
  if (!ScriptEventsRun(eventName, runAlways)) return;
  Variant args = VarArrayOf(params);
  FScript->CallFunction1(eventName, args, true);
  for (size_t i = 0; i < params.size(); ++i) params[i] = VarArrayGet(args, {int(i)});
}

bool TkboReport::ScriptEventsRun(const QString& eventName, bool runAlways) const {
  return !eventName.isEmpty() && (runAlways || (FEngine && FEngine->Running()));
}

void TkboReport::DoBeforePrint(TkboReportComponent* obj) {
  if (Gone(obj)) return;
  if (OnBeforePrint) OnBeforePrint(obj);
  DoNotifyEvent(obj, obj->OnBeforePrint);
}

void TkboReport::DoAfterPrint(TkboReportComponent* obj) {
  if (Gone(obj)) return;
  if (OnAfterPrint) OnAfterPrint(obj);
  DoNotifyEvent(obj, obj->OnAfterPrint);
}
