#include "model/report/kboExpressionCache.h"

#include "model/util/kboRes.h"
#include "model/util/kboUtils.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboScopeGuard.h"
#include "script/core/zq_iinterpreter.h"
#include "script/core/zq_iitems.h"

namespace {

// The function "kbtf" + N returning Expr, in the language's own words.
QString FunctionText(const QString& language, const QString& name, const QString& expr) {
  const auto is = [&](const char* l) { return language.compare(QLatin1String(l), Qt::CaseInsensitive) == 0; };
  if (is("PascalScript"))
    return QStringLiteral("function %1: Variant; begin Result := %2 end; begin end.").arg(name, expr);
  if (is("C++Script")) return QStringLiteral("Variant %1() { return %2; } {}").arg(name, expr);
  if (is("BasicScript")) return QStringLiteral("function %1\r\nreturn %2\r\nend function").arg(name, expr);
  if (is("JScript")) return QStringLiteral("function %1() { return %2; }").arg(name, expr);
  return QString();
}

// The engine's words for a compile error of Expr.
QString ExprError(const QString& expr, const QString& message) {
  return kboResources().Get(QStringLiteral("clExprError")) + QStringLiteral(" '") +
         kboQuotedExpression(expr) + QStringLiteral("': ") + message;
}

}  // namespace

QString kboQuotedExpression(const QString& expr) { return kboTextExcerpt(expr, kboQuotedExpressionLength); }

KBO_CLASS_INFO(TkboExpressionCache, c) {}

TkboExpressionCache::TkboExpressionCache(TzqScript* mainScript)
    : FMainScript(mainScript), FScript(kbo::MakeOwned<TzqScript>(nullptr)) {
  // Generated names may hold national letters.
  FScript->NationalLetters = true;
}

TkboExpressionCache::~TkboExpressionCache() = default;

void TkboExpressionCache::Clear() {
  FFunctions.clear();
  FTexts.clear();
  FAsked.clear();
  FScript->Clear();
}

void TkboExpressionCache::SetCaseSensitive(bool value) {
  if (value == FCaseSensitive) return;
  FCaseSensitive = value;
  FAsked.clear();
  // The same functions under keys of the new comparison; texts that now
  // compare equal keep the first one.
  const QHash<QString, TzqCustomVariable*> functions = std::exchange(FFunctions, {});
  const QHash<QString, QString> texts = std::exchange(FTexts, {});
  for (auto it = functions.begin(); it != functions.end(); ++it) {
    const QString& text = texts.value(it.key());
    if (FFunctions.contains(Key(text))) continue;
    FFunctions.insert(Key(text), it.value());
    FTexts.insert(Key(text), text);
  }
}

TzqCustomVariable* TkboExpressionCache::Compile(const QString& expr, QString& errorMsg) {
  const QString name = QStringLiteral("kbtf") + QString::number(FTexts.size());
  FScript->SetSyntaxType(ScriptLanguage);
  const QString text = FunctionText(ScriptLanguage, name, expr);
  if (!text.isEmpty()) FScript->Lines()->SetText(text);
  bool compiled = false;
  try {
    compiled = FScript->Compile();
  } catch (const Exception& e) {  // a language the engine does not know
    FScript->ErrorMsg = e.Message();
  }
  TzqCustomVariable* function = FScript->FindLocal(name);
  if (!compiled) {
    if (function) {
      FScript->Remove(function);
      TObject::Free(function);
    }
    errorMsg = ExprError(expr, FScript->ErrorMsg);
    return nullptr;
  }
  if (!function) return nullptr;
  FFunctions.insert(Key(expr), function);
  FTexts.insert(Key(expr), expr);
  return function;
}

QString TkboExpressionCache::SyntaxError(const QString& language, const QString& expr) {
  kbo::Owned<TzqScript> script(kbo::Create<TzqScript>(nullptr));
  script->NationalLetters = true;
  // A unit named in the text is not read here.
  script->OnGetUnit = [](TzqScript*, const QString&, QString& text) { text.clear(); };
  TMemoryStream program;
  try {
    script->SetSyntaxType(language);
    script->Lines()->SetText(FunctionText(language, QStringLiteral("kbtf"), expr));
    if (script->SaveIntermediateProgram(program)) return {};
  } catch (const Exception& e) {  // a language the engine does not know
    return ExprError(expr, e.Message());
  }
  return ExprError(expr, script->ErrorMsg);
}

Variant TkboExpressionCache::Calc(const QString& expr, QString& errorMsg, TzqScript* script,
                                  std::exception_ptr* failure) {
  errorMsg.clear();
  FScript->SetParent(script);
  TzqCustomVariable* function = FAsked.value(expr);
  if (!function) {
    function = FFunctions.value(Key(expr));
    if (!function) function = Compile(expr, errorMsg);
    if (!function) return Null();
    FAsked.insert(expr, function);
  }
  // Procedures the expression calls must not replace the procedure context
  // that the main script records for the aggregate and macro functions.
  FMainScript->MainProgram = false;
  const kbo::ScopeGuard restore([this] { FMainScript->MainProgram = true; });
  try {
    return function->GetValue();
  } catch (const Exception& e) {
    errorMsg = e.Message();
    if (failure) *failure = std::current_exception();
    return function->RefItem ? function->RefItem->Value : Null();
  }
}
