// TzqILParser, the translator: reads a script's source with the lexer by
// interpreting its language's grammar and writes the intermediate program,
// an XML tree that no longer depends on the language. One instance serves
// one compile of one script; each included unit gets one of its own.
#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <vector>

#include "platform/values/kboVariant.h"
#include "script/core/zq_itypes.h"

#include "platform/kernel/kboStringList.h"
#include "script/grammar/zq_grammar.h"
#include "script/lexer/zq_iparser.h"
#include "script/translator/zq_iloutput.h"

class TStream;
class TzqScript;
class TzqXMLDocument;
class TzqXMLItem;
class TzqStatement;
class TzqDesignator;
class TzqExpression;
class TzqSetExpression;
class TzqCustomVariable;
class TzqClassVariable;
class TzqProcVariable;
struct TzqGrammarElement;

// How BuildDesignator treats the chain: a plain one, the class of "new"
// (its Create is called) or the object of "delete" (its Free is called).
enum class TzqDesignatorMode { Plain, New, Delete };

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
  // Reads a stored intermediate program into ILDocument; no grammar is
  // needed to build it.
  void LoadProgram(TStream& stream);

  // ---- building the program tree (script/builder) ----
  // Builds ILDocument into the target script. The first error becomes the
  // script's ErrorMsg, ErrorPos (the element visited last) and ErrorUnit;
  // nothing is raised.
  void BuildProgram();
  // A designator of a stored element, built for Script; raises the build
  // errors. Late-bound designators are resolved through it at run time.
  TzqDesignator* BuildDesignator(TzqXMLItem* e, TzqScript* s, TzqDesignatorMode mode);
  // The late-bound rest of a designator, at run time: the steps of Rest
  // after First, an item that holds the value the chain computed so far.
  static TzqDesignator* BuildLateDesignator(TzqScript* s, TzqCustomVariable* first, TzqXMLItem* rest);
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

  // ---- building (script/builder) ----
  struct WithScope {
    QString Name;  // the hidden variable's
  };
  void BuildProgramElement(TzqXMLItem* p, TzqScript* s);
  void DeclareRoutines(TzqXMLItem* p, TzqScript* s);
  void BuildStatements(TzqXMLItem* e, TzqScript* s, TzqStatement* list);
  void BuildStatement(TzqXMLItem* e, TzqScript* s, TzqStatement* list);
  void BuildAssignment(TzqXMLItem* e, TzqScript* s, TzqStatement* list);
  void BuildCall(TzqXMLItem* e, TzqScript* s, TzqStatement* list);
  void BuildIf(TzqXMLItem* e, TzqScript* s, TzqStatement* list);
  void BuildCase(TzqXMLItem* e, TzqScript* s, TzqStatement* list);
  void BuildFor(TzqXMLItem* e, TzqScript* s, TzqStatement* list);
  void BuildLoop(TzqXMLItem* e, TzqScript* s, TzqStatement* list);
  void BuildTry(TzqXMLItem* e, TzqScript* s, TzqStatement* list);
  void BuildReturn(TzqXMLItem* e, TzqScript* s, TzqStatement* list);
  void BuildWith(TzqXMLItem* e, TzqScript* s, TzqStatement* list);
  void BuildUses(TzqXMLItem* e, TzqScript* s);
  void BuildVar(TzqXMLItem* e, TzqScript* s, TzqStatement* list);
  void BuildConst(TzqXMLItem* e, TzqScript* s);
  void DeclareRoutine(TzqXMLItem* e, TzqScript* s);
  void BuildRoutineBody(TzqXMLItem* e, TzqScript* s);
  void BuildParameters(TzqXMLItem* e, TzqProcVariable* proc);
  TzqCustomVariable* CreateVariable(TzqXMLItem* e, TzqScript* s, const QString& name, TzqStatement* list,
                                    bool param, bool byRef);
  Variant BuildArray(TzqXMLItem* array, TzqScript* s, int& dims);
  // An expression built, finalised and evaluated now.
  Variant EvaluateNow(TzqXMLItem* expr, TzqScript* s, TzqCustomVariable* dest);
  TzqExpression* BuildExpression(TzqXMLItem* e, TzqScript* s);
  void AddExpressionItems(TzqXMLItem* e, TzqScript* s, TzqExpression* expr);
  TzqSetExpression* BuildSet(TzqXMLItem* e, TzqScript* s);
  TzqDesignator* BuildDesignatorFrom(TzqXMLItem* e, TzqScript* s, TzqDesignatorMode mode,
                                     TzqCustomVariable* first);
  // Appends the link of E's node at Index after the ones already in D;
  // false when the rest is left to run time.
  bool AddDesignatorNode(TzqXMLItem* e, int index, TzqScript* s, TzqDesignator* d, TzqDesignatorMode mode);
  // D ends here; E's children from From on are resolved at run time.
  static void LateBind(TzqXMLItem* e, int from, TzqDesignator* d);
  TzqDesignator* CompleteDesignator(TzqDesignator* d, TzqScript* s, TzqDesignatorMode mode);
  void CheckArguments(TzqDesignator* d);
  TzqCustomVariable* FindVariable(TzqScript* s, const QString& name);
  TzqVarType LookupType(const QString& typeName);
  TzqClassVariable* LookupClass(const QString& className);
  void CheckUnique(TzqScript* s, const QString& name);
  void CheckCompatible(TzqCustomVariable* a, TzqCustomVariable* b);
  // FBuildPos := the element's pos (empty without one).
  void Visit(const TzqXMLItem* e);
  // Adds a statement built from E to the list and records its line.
  void Append(TzqStatement* list, TzqStatement* stmt, const TzqXMLItem* e);

  // Counts the nesting of statements, expressions and designators being
  // built: a stored program may nest deeper than a translation does.
  class BuildDepth {
   public:
    explicit BuildDepth(TzqILParser* parser);
    ~BuildDepth() { --FParser->FBuildDepth; }
    BuildDepth(const BuildDepth&) = delete;
    BuildDepth& operator=(const BuildDepth&) = delete;

   private:
    TzqILParser* FParser;
  };
  int FBuildDepth = 0;
  QString FBuildPos;
  QString FCurrentUnit;
  TzqXMLItem* FProgramRoot = nullptr;
  std::vector<WithScope> FWithScopes;
  // A stored program carries no grammar: it then requires declarations.
  bool FDeclarationsRequired = true;
  // Resolving a late-bound designator: every value is known, none is Null.
  bool FAtRunTime = false;
  // A text with the positions of its line starts (as the lexer keeps them).
  struct SourceText {
    QByteArray Text;
    std::vector<int> LineStarts;
  };
  // Per included unit (upper-cased name), its source: the expressions built
  // from a unit take their text from it, not from the main source.
  std::map<QString, SourceText> FUnitSources;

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
