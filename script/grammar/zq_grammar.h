// The grammar of one script language: the registered grammar text parsed
// into a script XML tree, with its parser section applied to a lexer. The
// translator owns one and reads the rules from its root; nothing about a
// language is compiled in.
#pragma once

#include <QByteArray>
#include <QString>

class TzqParser;
class TzqXMLDocument;
class TzqXMLItem;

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

  // The grammar's root element: its children are "parser", "types" and the rules.
  TzqXMLItem* Root() const;
  const QString& LanguageName() const { return FLanguageName; }
  // False when the grammar turns undeclared identifiers into variables.
  bool DeclarationsRequired() const { return FDeclarationsRequired; }

  // The first root child of that name, without regard to case; null when none.
  TzqXMLItem* FindRule(const QByteArray& name) const;
  // The message of an error key ("err5") of the "errors" section; empty when
  // the grammar lacks the key.
  QByteArray ErrorText(const QByteArray& key) const;

 private:
  void ApplySetting(const QByteArray& name, const QByteArray& value, TzqParser& lexer);

  TzqXMLDocument* FGrammarDoc;
  QString FLanguageName;
  bool FDeclarationsRequired = true;
};
