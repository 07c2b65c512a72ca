// TzqILParser, the translator: reads a script's source with the lexer by
// interpreting its language's grammar and writes the intermediate program,
// an XML tree that no longer depends on the language. One instance serves
// one compile of one script; each included unit gets one of its own.
#pragma once

#include <QByteArray>
#include <QString>

#include "platform/kernel/kboStringList.h"
#include "script/grammar/zq_grammar.h"
#include "script/lexer/zq_iparser.h"
#include "script/translator/zq_iloutput.h"

class TzqScript;
class TzqXMLDocument;
struct TzqGrammarElement;

class TzqILParser {
 public:
  // Nesting deeper than this many grammar elements is a compile error: the
  // matching recurses per element, and the program tree per element too.
  static constexpr int MaxDepth = 2000;

  explicit TzqILParser(TzqScript* targetScript);
  ~TzqILParser();
  TzqILParser(const TzqILParser&) = delete;
  TzqILParser& operator=(const TzqILParser&) = delete;

  // Selects the grammar registered under Name and gives the lexer its
  // settings; raises SLangNotFound for an unknown name.
  void LoadGrammar(const QString& languageName);
  // Translates UTF-8 source into ILDocument, with the grammar of the script's
  // SyntaxType unless one was selected. True when the start rule
  // matched and no error was recorded; the recorded error (empty on success)
  // goes to the target script's ErrorMsg, ErrorPos and ErrorUnit. A missing
  // language, a broken grammar and an unreadable unit raise instead.
  bool TranslateSource(const QByteArray& source);

  TzqXMLDocument* ILDocument() const { return FILDoc; }
  const QString& LanguageName() const { return FGrammar.LanguageName(); }
  // False when the grammar turns undeclared identifiers into variables.
  bool DeclarationsRequired() const { return FGrammar.DeclarationsRequired(); }

 private:
  // The first syntax error of a translation.
  struct RecordedError {
    QByteArray Message;  // empty: none
    QByteArray Position;
    QString Unit;              // the unit it lies in; empty for this source
    bool Terminating = false;  // "term": a loop that ran more than once drops it
    bool Fatal = false;        // ends the translation; no loop drops it
  };

  TzqILParser(TzqScript* targetScript, int depth);

  // ---- matching (zq_ilmatch.cpp) ----
  bool Match(const TzqGrammarElement& e);
  bool MatchOwn(const TzqGrammarElement& e, QByteArray& token);
  QByteArray ReadTerminal(const TzqGrammarElement& e);
  bool MatchChildren(const TzqGrammarElement& e);
  bool MatchSwitch(const TzqGrammarElement& e);
  bool MatchOptional(const TzqGrammarElement& e);
  bool MatchLoop(const TzqGrammarElement& e);
  void RecordError(const TzqGrammarElement& e, int start);
  void RecordErrorHere(const QByteArray& message);
  void Abort(const QByteArray& message);
  // After the start rule: only blanks, comments and line ends may follow.
  bool MatchRest(bool matched);

  // ---- output ----
  // E's node around what E wrote since Count, or unit inclusion for "uses".
  void Wrap(const TzqGrammarElement& e, bool ok, int start, size_t count);
  void AddReportValue(const QByteArray& token);

  // ---- units (zq_ilunits.cpp) ----
  void IncludeUnits(size_t count);
  void IncludeUnit(const QString& unit);
  void ReadUnit(const QString& unit, TStringList& lines) const;

  TzqGrammar FGrammar;  // the shared grammar tree, its name and settings
  TzqXMLDocument* FILDoc;
  TzqParser FLexer;
  TzqScript* FTargetScript;
  TStringList FIncludedUnits;

  // ---- one translation ----
  TzqILOutput FOutput;
  RecordedError FError;
  int FDepth;  // counts the nesting of the translators of units too
  bool FAborted = false;
};
