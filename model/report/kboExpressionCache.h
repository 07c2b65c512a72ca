// The compiled expressions of a report: each distinct expression text is
// compiled once, as a function of a script of its own whose parent is the
// report script, and run again by reading that function's value.
#pragma once

#include <QHash>
#include <QString>
#include <exception>

#include "platform/kernel/kboClasses.h"
#include "platform/values/kboVariant.h"

class TzqCustomVariable;

// An expression error the report has already added to its errors.
KBO_EXCEPTION(EkboExpressionError, Exception);

class TzqScript;

// Expr as a message quotes it: whole up to kboQuotedExpressionLength
// characters, else that many and "…", so that a long expression does not
// fill the message.
constexpr int kboQuotedExpressionLength = 100;
QString kboQuotedExpression(const QString& expr);

class TkboExpressionCache : public TObject {
  KBO_CLASS(TkboExpressionCache, TObject)
 public:
  explicit TkboExpressionCache(TzqScript* mainScript);
  ~TkboExpressionCache() override;

  // The value of Expr seen from Script (the report script, or the local
  // scope of a procedure running). ErrorMsg is empty on success; otherwise
  // it holds the compile error, or the message of the exception the
  // evaluation raised (the result is then what the evaluation left), and
  // Failure holds that exception.
  Variant Calc(const QString& expr, QString& errorMsg, TzqScript* script,
               std::exception_ptr* failure = nullptr);
  // What the engine would say when it compiles Expr in Language: the message
  // of a syntax error, or empty when Expr reads. It only translates the
  // text: no name is looked up, nothing runs and no unit file is read.
  static QString SyntaxError(const QString& language, const QString& expr);
  // Forgets every expression; the next one is "kbtf0" again.
  void Clear();

  // Whether expression texts differing in letter case are different.
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool value);
  // The language the functions are written in.
  QString ScriptLanguage;
  // The script holding the generated functions.
  TzqScript* Script() const { return FScript.get(); }

 private:
  QString Key(const QString& expr) const { return FCaseSensitive ? expr : expr.toCaseFolded(); }
  // Compiles Expr as the function "kbtf" + N; null with ErrorMsg set when it
  // does not compile.
  TzqCustomVariable* Compile(const QString& expr, QString& errorMsg);

  TzqScript* FMainScript;
  kbo::Owned<TzqScript> FScript;
  bool FCaseSensitive = false;
  // Expression texts (folded unless case sensitive) with their functions,
  // and the texts as first given, for a change of the comparison.
  QHash<QString, TzqCustomVariable*> FFunctions;
  QHash<QString, QString> FTexts;
  // The texts as they were asked for: found again without folding.
  QHash<QString, TzqCustomVariable*> FAsked;
};
