// The grammar of one script language: the registered grammar text parsed
// into a script XML tree, with its parser section applied to a lexer. The
// translator owns one and reads the rules from its root; nothing about a
// language is compiled in. Each registered text is parsed once and shared,
// read-only, by every grammar object that selects it; registering the
// language again makes the next selection parse the new text.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class TzqGrammarRules;
class TzqParser;
class TzqXMLItem;
struct TzqParsedGrammar;

// The lexer settings a grammar's "parser" item gives as text (lower-cased
// Name): identifier characters, comment marks, string quotes and the
// hexadecimal prefix. False for any other name, which changes nothing.
bool zqApplyLexerText(const QByteArray& name, const QByteArray& value, TzqParser& lexer);

class TzqGrammar {
 public:
  TzqGrammar();
  ~TzqGrammar();
  TzqGrammar(const TzqGrammar&) = delete;
  TzqGrammar& operator=(const TzqGrammar&) = delete;

  // Selects the grammar registered under Name (any case) and gives Lexer its
  // keywords and settings, starting from the lexer's defaults. With
  // NationalLetters the bytes 128 to 255 become identifier characters too.
  // An unknown name raises SLangNotFound; a broken text "Invalid file format".
  void LoadGrammar(const QString& name, TzqParser& lexer, bool nationalLetters);

  // The grammar's root element: its children are "parser", "types" and the
  // rules. Null before the first LoadGrammar.
  const TzqXMLItem* Root() const;
  // The rules as the translator walks them.
  const TzqGrammarRules& Rules() const;
  const QString& LanguageName() const { return FLanguageName; }
  // False when the grammar turns undeclared identifiers into variables.
  bool DeclarationsRequired() const { return FDeclarationsRequired; }
  // The translation must consume the whole source: our own setting
  // "wholesource" "1". Without it, text after the start rule is ignored.
  bool WholeSource() const { return FWholeSource; }

  // The first root child of that name, without regard to case; null when none.
  const TzqXMLItem* FindRule(const QByteArray& name) const;
  // The message of an error key ("err5") of the "errors" section; empty when
  // the grammar lacks the key.
  QByteArray ErrorText(const QByteArray& key) const;

 private:
  void ApplySetting(const QByteArray& name, const QByteArray& value, TzqParser& lexer);

  std::shared_ptr<const TzqParsedGrammar> FGrammarDoc;
  QString FLanguageName;
  bool FDeclarationsRequired = true;
  bool FWholeSource = false;
};
