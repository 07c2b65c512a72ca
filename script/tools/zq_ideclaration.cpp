// Method declarations of the library modules, read into items with their
// parameters.
#include <QStringList>
#include <memory>

#include "script/core/zq_iinterpreter.h"
#include "script/lexer/zq_iparser.h"
#include "script/tools/zq_itools.h"

namespace {

bool SameWord(const QByteArray& word, const char* keyword) {
  return word.compare(keyword, Qt::CaseInsensitive) == 0;
}

// The next punctuation byte after blanks; empty when none.
QByteArray NextChar(TzqParser& p) {
  p.SkipSpaces();
  return p.GetChar();
}

// A default value: a number, a string, "-" and a number, or the current value
// of a named item (Null when the script knows none).
Variant ReadDefault(TzqParser& p, const TzqScript* script) {
  if (QByteArray number = p.GetNumber(); !number.isEmpty()) return zqLiteralToVariant(number);
  if (QByteArray text = p.GetString(); !text.isEmpty()) return zqLiteralToVariant(text);
  const int start = p.Position();
  if (NextChar(p) == "-") {
    if (QByteArray number = p.GetNumber(); !number.isEmpty()) return zqLiteralToVariant('-' + number);
  }
  p.SetPosition(start);
  const QByteArray name = p.GetWord();
  TzqCustomVariable* item = script && !name.isEmpty() ? script->Find(QString::fromUtf8(name)) : nullptr;
  return item ? item->GetValue() : Null();
}

// Reads the parameter groups after "(" into Item, up to ")".
void ReadParameters(TzqParser& p, TzqCustomVariable& item, TzqScript* script) {
  for (bool listEnds = false; !listEnds;) {
    QStringList names;
    bool isVar = false;
    QByteArray c;
    // Names up to ":" (the type), ";" (a group without type) or ")".
    for (;;) {
      const QByteArray word = p.GetWord();
      if (SameWord(word, "var"))
        isVar = true;
      else if (!word.isEmpty() && !SameWord(word, "const"))
        names.append(QString::fromUtf8(word));
      c = NextChar(p);
      if (c == ":" || c == ";" || c == ")") break;
      // Nothing more to read: the declaration ends here.
      if (word.isEmpty() && c.isEmpty()) return;
    }
    listEnds = c == ")";
    if (c != ":") continue;  // names without a type make no parameters

    const QString typeName = QString::fromUtf8(p.GetWord());
    Variant defaultValue = Null();
    c = NextChar(p);
    if (c == "=") {
      defaultValue = ReadDefault(p, script);
      c = NextChar(p);
    }
    listEnds = c != ";";
    const TzqVarType typ = zqStrToVarType(typeName, script);
    for (qsizetype i = 0; i < names.size(); ++i) {
      const bool last = i == names.size() - 1;
      auto* param = kbo::Create<TzqParamItem>(names[i], typ, typeName, last && !defaultValue.IsNull(), isVar);
      if (last) param->DefaultValue = defaultValue;
      item.Add(param);
    }
  }
}

}  // namespace

TzqCustomVariable* zqParseDeclaration(const QString& syntax, TzqScript* script) {
  const QByteArray text = syntax.toUtf8();
  TzqParser p;
  if (script && script->NationalLetters) p.IncludeNationalLetters();
  p.SetText(text);

  QByteArray kind = p.GetWord();
  const bool isMacro = kind.left(5).compare("macro", Qt::CaseInsensitive) == 0;
  if (isMacro) kind = kind.mid(5);
  const bool isFunction = SameWord(kind, "function");
  const QString name = QString::fromUtf8(p.GetWord());
  const int afterName = p.Position();

  // A function's result type is the word after the last ":".
  QString resultType;
  if (isFunction && text.lastIndexOf(':') >= 0) {
    p.SetPosition(int(text.lastIndexOf(':')) + 2);
    resultType = QString::fromUtf8(p.GetWord());
  }
  auto item = kbo::MakeOwned<TzqCustomVariable>(name, zqStrToVarType(resultType, script), resultType);
  item->IsMacro = isMacro;

  p.SetPosition(afterName);
  if (NextChar(p) == "(") ReadParameters(p, *item, script);
  return item.release();
}
