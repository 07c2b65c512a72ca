// The script's compile, call and evaluate operations: the ones that go
// through the builder.
#include <QStringList>

#include "platform/io/kboStreams.h"
#include "script/core/zq_iconst.h"
#include "script/core/zq_iinterpreter.h"
#include "script/core/zq_iprocedure.h"
#include "script/translator/zq_iilparser.h"
#include "script/xml/zq_xml.h"

// Compiles scripts from source or from a stored intermediate program, calls their routines by name
// or pointer, and evaluates single expressions. Both ways of compiling end in BuildProgram and
// judge success by ErrorMsg, which they clear first. Calls go through PrepareCall, which sets the
// parameters, and then read the routine's value, which runs it. Evaluate wraps its expression in a
// function and uses the same compile step on a temporary script.
bool TzqScript::Compile() {
  ErrorMsg.clear();
  ErrorUnit.clear();
  {
    TzqILParser parser(this);
    parser.LoadGrammar(FSyntaxType);
    if (parser.TranslateSource(FLines->Text().toUtf8())) parser.BuildProgram();
  }
  if (!ErrorMsg.isEmpty()) return false;
  ErrorPos.clear();
  return true;
}

bool TzqScript::Run() {
  const bool compiled = Compile();
  // The result tells only that the script compiled, not how the execution went.
  if (compiled) Execute();
  return compiled;
}

bool TzqScript::LoadIntermediateProgram(TStream& stream) {
  ErrorMsg.clear();
  ErrorUnit.clear();
  // No grammar is loaded here, so BuildProgram takes the rule about undeclared names from the
  // program element itself.
  TzqILParser parser(this);
  try {
    parser.ILDocument()->LoadFromStream(stream);
  } catch (const Exception& e) {
    ErrorMsg = e.Message();
    return false;
  }
  parser.BuildProgram();
  if (!ErrorMsg.isEmpty()) return false;
  ErrorPos.clear();
  return true;
}

// ---- calls ----

TzqProcVariable* TzqScript::PrepareCall(TzqCustomVariable* item, const Variant& args) {
  auto* proc = kbo::As<TzqProcVariable>(item);
  // Arguments that are not an array leave the parameters as they are. An item that is no routine
  // gives null, which the callers turn into a Null result.
  if (!proc || !VarIsArray(args)) return proc;
  const int high = VarArrayHighBound(args, 1);
  // Indexes start at 0, so two parameters accept a high bound of 1 at most. Fewer arguments are
  // allowed, and the remaining parameters are not touched.
  if (high >= proc->Count()) throw EzqScriptError(zqScriptMessages().STooManyParams);
  for (int i = 0; i <= high; ++i) proc->Params(i)->SetValue(VarArrayGet(args, {i}));
  return proc;
}

Variant TzqScript::CallFunction2(TzqProcVariable* proc, const Variant& args) {
  return PrepareCall(proc, args) ? proc->GetValue() : Null();
}

Variant TzqScript::CallFunction(const QString& name, const Variant& args, bool global) {
  TzqProcVariable* proc = PrepareCall(global ? Find(name) : FindLocal(name), args);
  return proc ? proc->GetValue() : Null();
}

Variant TzqScript::CallFunction1(const QString& name, Variant& args, bool global) {
  TzqProcVariable* proc = PrepareCall(global ? Find(name) : FindLocal(name), args);
  if (!proc) return Null();
  // Has to come before the copy back, because this runs the routine that changes the parameters.
  // Every argument is then overwritten, also for parameters passed by value.
  const Variant result = proc->GetValue();
  if (VarIsArray(args))
    for (int i = 0; i <= VarArrayHighBound(args, 1); ++i) VarArrayPut(args, proc->Params(i)->GetValue(), {i});
  return result;
}

// ---- evaluate ----

namespace {

// The function name must match the one Evaluate looks up. A syntax not listed here gives an empty
// text.
QString EvaluateWrapper(const QString& syntaxType, const QString& e) {
  const auto is = [&](const char* name) {
    return !syntaxType.compare(QLatin1String(name), Qt::CaseInsensitive);
  };
  if (is("PascalScript"))
    return QStringLiteral("function zqEvaluateFUNC: Variant; begin Result := ") + e +
           QStringLiteral(" end; begin end.");
  if (is("C++Script"))
    return QStringLiteral("Variant zqEvaluateFUNC() { return ") + e + QStringLiteral("; } {}");
  if (is("BasicScript"))
    return QStringLiteral("function zqEvaluateFUNC\r\nreturn ") + e + QStringLiteral("\r\nend function");
  if (is("JScript"))
    return QStringLiteral("function zqEvaluateFUNC() { return (") + e + QStringLiteral("); }");
  return QString();
}

}  // namespace

Variant TzqScript::Evaluate(const QString& expression, QString& error, const TzqRunLineEvent& onLine) {
  error.clear();
  // While a program is running, names in the expression are looked up from there, so the locals of
  // a running routine can be seen.
  TzqScript* context = RunningProgram ? RunningProgram : this;
  struct Temporary {
    TzqScript* Owner;
    TzqScript* Script = kbo::Create<TzqScript>(nullptr);
    TzqRunLineEvent RunLine;
    Temporary(TzqScript* owner, const TzqRunLineEvent& onLine) : Owner(owner), RunLine(owner->OnRunLine()) {
      Owner->SetOnRunLine(onLine);
    }
    // Runs on every way out, exceptions included, so the owner gets its line handler back even
    // when the expression fails.
    ~Temporary() {
      TObject::Free(Script);
      Owner->SetOnRunLine(RunLine);
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
  } temp(this, onLine);
  TzqScript* s = temp.Script;
  // Fresh modules each time: what one expression leaves in them is gone for
  // the next.
  if (!context->ModulesAdded) s->AddRTTI();
  s->SetParent(context);
  s->OnGetVarValue = context->OnGetVarValue;
  s->SetSyntaxType(FSyntaxType);
  const QString text = EvaluateWrapper(FSyntaxType, expression);
  if (!text.isEmpty()) s->FLines->SetText(text);
  if (!s->Compile()) {
    error = s->ErrorMsg;
    return Null();
  }
  TzqCustomVariable* func = s->FindLocal(QStringLiteral("zqEvaluateFUNC"));
  const StopStateScope keep(this);
  return func ? func->GetValue() : Null();
}

// An error comes back as an ordinary text value. A caller that has to tell it from a result needs
// the overload with the error argument.
Variant TzqScript::Evaluate(const QString& expression) {
  QString error;
  const Variant result = Evaluate(expression, error);
  return error.isEmpty() ? result : Variant(error);
}
