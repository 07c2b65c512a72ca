// Values of names and expressions: LookupValue asks the sources of a plain
// name in their order; Calc evaluates anything else through the expression
// cache and reports what fails.
#include <algorithm>

#include "model/bases/kboCustomEngine.h"
#include "model/bases/kboCustomPreviewPages.h"
#include "model/data/kboVariables.h"
#include "model/objects/kboView.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboExpressionCache.h"
#include "model/report/kboKB2Events.h"
#include "model/report/kboReport.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboScopeGuard.h"
#include "script/core/zq_iclasses.h"
#include "script/core/zq_iinterpreter.h"
#include "script/core/zq_iobjects.h"
#include "script/core/zq_iprocedure.h"

namespace {

// A variable whose text names itself, directly or through others.
KBO_EXCEPTION(EkboCircularReference, Exception);

// The empty value of a field type, for ConvertNulls.
Variant EmptyValue(TkboFieldType type) {
  switch (type) {
    case fftString:
      return Variant(QString());
    case fftBoolean:
      return Variant(false);
    case fftDateTime:
      return Variant::FromDate(0);
    case fftNumeric:
      break;
  }
  return Variant(0);
}

// A field's value; with ConvertNulls a null is its type's empty value.
Variant ReportFieldValue(TkboDataSet& dataSet, const QString& field, bool convertNulls) {
  Variant value = dataSet.GetValue(field);
  if (convertNulls && VarIsNull(value)) value = EmptyValue(dataSet.GetFieldType(field));
  return value;
}

// Whether Name could name a script variable: an expression cannot, and is
// not looked up (upper-casing a long text for the lookup costs more than the
// lookup).
bool MayBeScriptName(const QString& name) {
  if (name.isEmpty() || name.front().isDigit()) return false;
  return std::all_of(name.begin(), name.end(),
                     [](QChar c) { return c.unicode() >= 0x80 || c.isLetterOrNumber() || c == u'_'; });
}

}  // namespace

Variant TkboReport::SysVariable(int index) const {
  TkboCustomEngine* engine = FEngine.get();
  TkboCustomPreviewPages* pages = FPreviewPages;
  switch (index) {
    case 0:  // Date
      return Variant::FromDate(engine ? engine->StartDate() : 0);
    case 1:  // Time
      return Variant::FromDate(engine ? engine->StartTime() : 0);
    case 2:  // Page
      return pages ? pages->GetLogicalPageNo() : 0;
    case 3:  // Page#
      return pages ? pages->CurPage() + 1 : 1;
    case 4:  // TotalPages
      return pages ? pages->GetLogicalTotalPages() : 0;
    case 5:  // TotalPages#
      return engine ? engine->TotalPages() : 0;
    case 6:  // Line
      return engine ? engine->CurLine() : 0;
    case 7:  // Line#
      return engine ? engine->CurLineThrough() : 0;
    case 8:  // CopyName#
      return kboGlobalVariables().GetVariable(QStringLiteral("CopyName0"));
  }
  return Null();
}

int TkboReport::SysVariableIndex(QStringView name) {
  for (int i = 0; i < int(std::size(kboSysVariableNames)); ++i)
    if (kboSysVariableNames[i].size() == name.size() &&
        // The names start with ASCII letters that no other character folds to.
        (name.front().unicode() | 0x20) == (kboSysVariableNames[i].front().unicode() | 0x20) &&
        name.compare(kboSysVariableNames[i], Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

bool TkboReport::NamesAValue(const QString& name) const {
  // A host that answers names may know any of them.
  if (TkboKB2Events* hooks = kboKB2Events(); (hooks && hooks->GetValue) || OnGetValue || OnNewGetValue)
    return true;
  TkboDataSet* dataSet = nullptr;
  QStringView field;
  FindDatasetAndField(name, dataSet, field);
  // The field's closing quote is taken on trust by the lookup; here it must
  // be the name's end, so that nothing follows the field.
  return (dataSet && !field.isEmpty() && name.endsWith(u'"')) || SysVariableIndex(name) >= 0 ||
         FVariables->IndexOf(name) >= 0 || kboGlobalVariables().IndexOf(name) >= 0;
}

bool TkboReport::LookupValue(const QString& name, Variant& value) {
  value = Null();
  TkboKB2Events* hooks = kboKB2Events();
  // 1. The hook of an older report format.
  if (hooks && hooks->GetValue) {
    Variant answer;
    if (hooks->GetValue(this, name, answer) && !VarIsEmpty(answer)) {
      value = answer;
      return true;
    }
  }
  // 2. Dataset."Field"
  TkboDataSet* dataSet = nullptr;
  QStringView field;
  FindDatasetAndField(name, dataSet, field);
  if (dataSet && !field.isEmpty()) {
    value = ReportFieldValue(*dataSet, field.toString(), FEngineOptions->ConvertNulls());
    return true;
  }
  // 3. System variables.
  if (const int index = SysVariableIndex(name); index >= 0) {
    value = SysVariable(index);
    return true;
  }
  // 4. The host.
  if (OnGetValue || OnNewGetValue) {
    Variant answer;
    if (OnGetValue) OnGetValue(name, answer);
    if (OnNewGetValue) OnNewGetValue(this, name, answer);
    if (!VarIsEmpty(answer)) {
      value = answer;
      return true;
    }
  }
  // 5. Report variables hold expressions, unless their text has line breaks.
  if (const int index = FVariables->IndexOf(name); index >= 0) {
    value = VariableValue(*FVariables->Items(index));
    return true;
  }
  // 6. Global variables.
  if (const int index = kboGlobalVariables().IndexOf(name); index >= 0) {
    value = kboGlobalVariables().Items(index)->Value();
    return true;
  }
  // 7. The script's own variables.
  if ((hooks && hooks->UnknownName) || !MayBeScriptName(name)) return false;
  TzqCustomVariable* local = FScript->FindLocal(name);
  if (!local || kbo::As<TzqProcVariable>(local) || kbo::As<TzqMethodHelper>(local)) return false;
  value = local->GetValue();
  return true;
}

Variant TkboReport::VariableValue(const TkboVariable& variable) {
  const Variant& stored = variable.Value();
  if (!stored.IsString()) return stored;
  const QString text = stored.AsString();
  if (text.contains(QLatin1String("\r\n"))) return stored;
  // The variables being evaluated, outermost first.
  const QString key = variable.Name().toCaseFolded();
  if (FVariablesBeingCalculated.contains(key)) {
    QStringList ring = FVariablesBeingCalculated.mid(FVariablesBeingCalculated.indexOf(key));
    ring.append(key);
    throw EkboCircularReference(
        QStringLiteral("Circular reference in variables: %1").arg(ring.join(QLatin1String(" -> "))));
  }
  FVariablesBeingCalculated.append(key);
  const kbo::ScopeGuard done([this] { FVariablesBeingCalculated.removeLast(); });
  return Calc(text);
}

Variant TkboReport::Calc(const QString& expr, TzqScript* script) { return CalcIn(expr, script, false); }

Variant TkboReport::CalcFromScript(const QString& expr) { return CalcIn(expr, nullptr, true); }

Variant TkboReport::CalcIn(const QString& expr, TzqScript* script, bool fromScript) {
  Variant result;
  QString error;
  try {
    if (LookupValue(expr, result)) return result;
  } catch (const EkboCircularReference& e) {
    error = e.Message();
  }
  if (error.isEmpty()) {
    if (ReadBracketedField(expr, script, result)) return result;
    std::exception_ptr failure;
    result = FExpressionCache->Calc(expr, error, script ? script : FScript, &failure);
    if (error.isEmpty()) return result;
    if (failure) {
      try {
        std::rethrow_exception(failure);
      } catch (const EDivByZero&) {
        if (FEngineOptions->IgnoreDevByZero()) return result;
      } catch (const EkboExpressionError&) {
        // Reported where it failed: once is enough.
        if (!fromScript) throw;
      } catch (...) {
      }
    }
  }
  if (fromScript) throw Exception(kboResources().Get(QStringLiteral("clErrorInExp")) + error);
  if (!FCurrentObjectName.isEmpty()) error = FCurrentObjectName + QStringLiteral(": ") + error;
  if (FQuietCalcs == 0) FErrors.Add(error);
  throw EkboExpressionError(error);
}

bool TkboReport::ReadBracketedField(const QString& expr, TzqScript* script, Variant& value) {
  // The text between the brackets becomes the quoted name of a call of Get:
  // only a plain name is taken, and only while Get is this report's own.
  if (expr.size() < 3 || expr.front() != u'<' || expr.back() != u'>') return false;
  const QStringView name = QStringView(expr).mid(1, expr.size() - 2);
  if (std::any_of(name.begin(), name.end(), [](QChar c) {
        return c == u'<' || c == u'>' || c == u'[' || c == u']' || c == u'\'' || c == u'(';
      }))
    return false;
  if (!FOwnGet || (script && script != FScript)) return false;
  if (!FOwnGetScript.Is(FScript) || FOwnGetVersion != FScript->ItemsVersion()) {
    FOwnGetScript = FScript;
    FOwnGetVersion = FScript->ItemsVersion();
    FOwnGetFound = FScript->Find(QStringLiteral("Get")) == FOwnGet.get();
  }
  // The hook of the older format may run a script of its own.
  if (TkboKB2Events* hooks = kboKB2Events(); !FOwnGetFound || (hooks && hooks->GetValue)) return false;
  TkboDataSet* dataSet = nullptr;
  QStringView field;
  FindDatasetAndField(name, dataSet, field);
  if (!dataSet || field.isEmpty()) return false;
  try {
    value = ReportFieldValue(*dataSet, field.toString(), FEngineOptions->ConvertNulls());
  } catch (const Exception&) {
    // The script's run reads it again and reports the failure as its own.
    return false;
  }
  return true;
}

void TkboReport::BindValueAndSelf() const {
  // The names are looked up again whenever the items change: compiling adds
  // the script's own names (after which a lookup finds what the script's
  // expressions find), and the next preparation frees these.
  if (FBoundScript.get() == FScript && (!FScript || FBoundItemsVersion == FScript->ItemsVersion())) return;
  FBoundScript = FScript;
  FBoundItemsVersion = FScript ? FScript->ItemsVersion() : 0;
  FValueItem = FScript ? FScript->Find(QStringLiteral("Value")) : nullptr;
  FSelfItem = FScript ? FScript->Find(QStringLiteral("Self")) : nullptr;
}

Variant TkboReport::LocalValue() const {
  BindValueAndSelf();
  return FValueItem ? FValueItem->GetValue() : FLocalValue;
}

void TkboReport::SetLocalValue(const Variant& value) {
  FLocalValue = value;
  BindValueAndSelf();
  if (FValueItem) FValueItem->SetValue(value);
}

TkboView* TkboReport::SelfValue() const {
  BindValueAndSelf();
  return FSelfItem ? kbo::As<TkboView>(zqFindObject(FSelfItem->GetValue())) : FSelfValue.get();
}

void TkboReport::SetSelfValue(TkboView* value) {
  FSelfValue = value;
  BindValueAndSelf();
  if (FSelfItem) FSelfItem->SetValue(zqObjectToVariant(value));
}

bool TkboReport::ExpressionCaseSensitive() const { return FExpressionCache->CaseSensitive(); }

void TkboReport::SetExpressionCaseSensitive(bool value) { FExpressionCache->SetCaseSensitive(value); }
