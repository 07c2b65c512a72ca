// Building the program tree: the program element with its two passes,
// declarations and statements.
#include <QStringList>
#include <algorithm>

#include "platform/io/kboStreams.h"
#include "platform/values/kboUtf8.h"
#include "script/builder/zq_ibuildtools.h"
#include "script/core/zq_iclasses.h"
#include "script/core/zq_iinterpreter.h"
#include "script/core/zq_iprocedure.h"
#include "script/expr/zq_idesignator.h"
#include "script/expr/zq_iexpression.h"
#include "script/statements/zq_istatements.h"
#include "script/tools/zq_itools.h"
#include "script/translator/zq_iilparser.h"

using namespace zqbuild;

// Turns the intermediate XML program held in FILDoc into declarations and executable statements of
// the target script. The program and each routine body go through BuildProgramElement, which
// declares the routines of that level first and then builds the statements. BuildStatement picks a
// builder by element name; the builders recurse through it and hand what they finish to the list
// they were given. FBuildPos and FCurrentUnit follow the element being read, so that an exception
// from any depth can be reported here with its place. Success shows as an ErrorMsg that stays
// empty.
void TzqILParser::BuildProgram() {
  FWithScopes.clear();
  FTargetScript->ErrorUnit.clear();
  FCurrentUnit.clear();
  try {
    TzqXMLItem* root = FILDoc->Root();
    if (!Is(root, "program")) Malformed(root);
    // Without a grammar (a stored program) the program element may say that
    // undeclared names become variables; older ones require declarations.
    if (FGrammar.Root())
      FDeclarationsRequired = FGrammar.DeclarationsRequired();
    else if (root->Prop("declarevars") == "0")
      FDeclarationsRequired = false;
    BuildProgramElement(root, FTargetScript);
    FTargetScript->ErrorPos.clear();
  } catch (const Exception& e) {
    // Nothing is rolled back: items and statements added before the error stay in the script, so a
    // caller has to test ErrorMsg before running it.
    FTargetScript->ErrorMsg = e.Message();
    FTargetScript->ErrorPos = FBuildPos;
    FTargetScript->ErrorUnit = FCurrentUnit;
  }
  // An error leaves BuildWith before it trims this list, so the names are dropped here on both
  // paths.
  FWithScopes.clear();
}

// Also builds routine bodies, with s then being the routine's local script. LookupType reads type
// aliases from FProgramRoot, so the root has to be switched before anything is declared, and put
// back for the elements that follow a used unit.
void TzqILParser::BuildProgramElement(TzqXMLItem* p, TzqScript* s) {
  TzqXMLItem* const saved = FProgramRoot;
  FProgramRoot = p;
  DeclareRoutines(p, s);
  BuildStatements(p, s, s->RootStatement());
  FProgramRoot = saved;
}

// The first pass: routines are known before the statements that call them.
void TzqILParser::DeclareRoutines(TzqXMLItem* p, TzqScript* s) {
  // Only compound statements are entered. A routine nested in another routine is left for the
  // outer one's body, where BuildProgramElement runs this pass again on the local script.
  for (int i = 0; i < p->Count(); ++i) {
    TzqXMLItem* c = p->Items(i);
    if (Is(c, "compoundstmt"))
      DeclareRoutines(c, s);
    else if (Is(c, "procedure") || Is(c, "function"))
      DeclareRoutine(c, s);
  }
}

// Bounds the recursion of BuildStatement, so that a deeply nested program gives a compile error
// instead of using up the stack. The test precedes the increment because a constructor that throws
// gets no destructor call, and a raised count would remain.
TzqILParser::BuildDepth::BuildDepth(TzqILParser* parser) : FParser(parser) {
  if (FParser->FBuildDepth >= MaxDepth) Fail(QStringLiteral("Program nested too deeply"));
  ++FParser->FBuildDepth;
}

// Sets the place that an error is reported at. Call it before the lookup or check that may throw,
// or the message points to an earlier element.
void TzqILParser::Visit(const TzqXMLItem* e) { FBuildPos = QString::fromUtf8(e->Prop("pos")); }

// The list takes over stmt, so callers give up their Owned pointer in the same call and must not
// free it afterwards.
void TzqILParser::Append(TzqStatement* list, TzqStatement* stmt, const TzqXMLItem* e) {
  list->Add(stmt);
  // The lines of a routine's statements too go to the script compiled, not
  // to the routine's own scope, so that a debugger asking it finds them.
  FTargetScript->AddExecutableLine(FCurrentUnit, QString::fromUtf8(e->Prop("pos")));
}

// ---- statements ----

void TzqILParser::BuildStatements(TzqXMLItem* e, TzqScript* s, TzqStatement* list) {
  for (int i = 0; i < e->Count(); ++i) BuildStatement(e->Items(i), s, list);
}

namespace {

// Stamps the statement with the unit and the position of its element. The result has no owner yet:
// put it in an Owned pointer if anything can throw before Append.
template <class T>
T* NewStatement(TzqScript* s, const QString& unit, const TzqXMLItem* e) {
  return kbo::Create<T>(s, unit, QString::fromUtf8(e->Prop("pos")));
}

}  // namespace

// Kinds that match no branch are passed over without an error. BuildProgramElement relies on this:
// the name, type and parameters children of a routine reach this method along with its statements
// and must add nothing.
void TzqILParser::BuildStatement(TzqXMLItem* e, TzqScript* s, TzqStatement* list) {
  const BuildDepth depth(this);
  const QByteArray kind = Kind(e);
  if (kind == "assignstmt") {
    BuildAssignment(e, s, list);
  } else if (kind == "callstmt") {
    BuildCall(e, s, list);
  } else if (kind == "ifstmt") {
    BuildIf(e, s, list);
  } else if (kind == "casestmt") {
    BuildCase(e, s, list);
  } else if (kind == "forstmt" || kind == "vbforstmt" || kind == "cppforstmt") {
    BuildFor(e, s, list);
  } else if (kind == "whilestmt" || kind == "repeatstmt") {
    BuildLoop(e, s, list);
  } else if (kind == "trystmt") {
    BuildTry(e, s, list);
  } else if (kind == "break" || kind == "continue" || kind == "exit") {
    // The cast gives the inner conditional the base pointer type; without it the break, continue
    // and exit pointers have no common type and the expression does not compile.
    TzqStatement* stmt = kind == "break" ? NewStatement<TzqBreakStmt>(s, FCurrentUnit, e)
                         : kind == "continue"
                             ? static_cast<TzqStatement*>(NewStatement<TzqContinueStmt>(s, FCurrentUnit, e))
                             : NewStatement<TzqExitStmt>(s, FCurrentUnit, e);
    Append(list, stmt, e);
  } else if (kind == "return") {
    BuildReturn(e, s, list);
  } else if (kind == "with") {
    BuildWith(e, s, list);
  } else if (kind == "delete") {
    // A deletion is carried by an ordinary call statement. What sets it apart is the Delete mode
    // in which its designator is built.
    Owned<TzqDesignator> d(BuildDesignator(Child(e, 0, "dsgn"), s, TzqDesignatorMode::Delete));
    auto* stmt = NewStatement<TzqCallStmt>(s, FCurrentUnit, e);
    stmt->Designator = d.release();
    Append(list, stmt, e);
  } else if (kind == "compoundstmt") {
    // A block makes no statement of its own. Its statements join the surrounding list and its
    // variables join s, so a name declared in an inner block clashes with the same name outside
    // it.
    BuildStatements(e, s, list);
  } else if (kind == "uses") {
    BuildUses(e, s);
  } else if (kind == "var") {
    BuildVar(e, s, list);
  } else if (kind == "const") {
    BuildConst(e, s);
  } else if (kind == "procedure" || kind == "function") {
    BuildRoutineBody(e, s);
  }
}

// Expects a dsgn child, an optional modificator and an expr. Both sides are built and checked
// while Owned pointers hold them, and the statement is created only when nothing is left to
// refuse.
void TzqILParser::BuildAssignment(TzqXMLItem* e, TzqScript* s, TzqStatement* list) {
  // BasicScript's "Set a = b" holds the assignment inside one of its own.
  while (e->Count() == 1 && Is(e->Items(0), "assignstmt")) e = e->Items(0);
  Owned<TzqDesignator> d(BuildDesignator(Child(e, 0, "dsgn"), s, TzqDesignatorMode::Plain));
  // A single space stands for plain assignment. With a modificator "+", op becomes "+" and the
  // expression is read from child 2; without one it is child 1.
  QString op = QStringLiteral(" ");
  int at = 1;
  if (e->Count() > 1 && Is(e->Items(1), "modificator")) {
    op = Text(e->Items(1));
    at = 2;
  }
  Owned<TzqExpression> expr(BuildExpression(Child(e, at, "expr"), s));
  if (d->IsReadOnly) Fail(M().SLeftCantAssigned);
  CheckCompatible(d.get(), expr.get());
  // Only a plain assignment is offered to Optimize, which may return an operator instead of the
  // space. The chain below then picks the same class as for an operator written in the source. An
  // unlisted operator ends up as plain assignment.
  if (op == u' ') op = expr->Optimize(d.get());
  TzqAssignmentStmt* stmt;
  if (op == u'+')
    stmt = NewStatement<TzqAssignPlusStmt>(s, FCurrentUnit, e);
  else if (op == u'-')
    stmt = NewStatement<TzqAssignMinusStmt>(s, FCurrentUnit, e);
  else if (op == u'*')
    stmt = NewStatement<TzqAssignMulStmt>(s, FCurrentUnit, e);
  else if (op == u'/')
    stmt = NewStatement<TzqAssignDivStmt>(s, FCurrentUnit, e);
  else if (op == u'&')
    stmt = NewStatement<TzqAssignJoinStmt>(s, FCurrentUnit, e);
  else
    stmt = NewStatement<TzqAssignmentStmt>(s, FCurrentUnit, e);
  stmt->Designator = d.release();
  stmt->Expression = expr.release();
  // Takes no arguments and works on the statement's own fields, so it has to follow both
  // assignments above.
  stmt->Optimize();
  Append(list, stmt, e);
}

void TzqILParser::BuildCall(TzqXMLItem* e, TzqScript* s, TzqStatement* list) {
  Owned<TzqDesignator> d(BuildDesignator(Child(e, 0, "dsgn"), s, TzqDesignatorMode::Plain));
  QString modificator;
  // A second child holds an operator that changes the designator, hence the read-only check that a
  // plain call does not need.
  if (e->Count() > 1) {
    modificator = Text(e->Items(1));
    if (d->IsReadOnly) Fail(M().SLeftCantAssigned);
  }
  auto* stmt = NewStatement<TzqCallStmt>(s, FCurrentUnit, e);
  stmt->Designator = d.release();
  stmt->AssignOperator = modificator;
  Append(list, stmt, e);
}

// The statement itself is the list of the then branch, and ElseStmt is a separate list. A branch
// absent from the element leaves its list empty. The Owned pointer frees the partly built
// statement if a branch throws.
void TzqILParser::BuildIf(TzqXMLItem* e, TzqScript* s, TzqStatement* list) {
  Owned<TzqIfStmt> stmt(NewStatement<TzqIfStmt>(s, FCurrentUnit, e));
  stmt->Condition = BuildExpression(Child(e, 0, "expr"), s);
  for (int i = 1; i < e->Count(); ++i) {
    TzqXMLItem* c = e->Items(i);
    if (Is(c, "thenstmt"))
      BuildStatements(c, s, stmt.get());
    else if (Is(c, "elsestmt"))
      BuildStatements(c, s, stmt->ElseStmt);
  }
  Append(list, stmt.release(), e);
}

void TzqILParser::BuildCase(TzqXMLItem* e, TzqScript* s, TzqStatement* list) {
  Owned<TzqCaseStmt> stmt(NewStatement<TzqCaseStmt>(s, FCurrentUnit, e));
  stmt->Condition = BuildExpression(Child(e, 0, "expr"), s);
  for (int i = 1; i < e->Count(); ++i) {
    TzqXMLItem* c = e->Items(i);
    if (Is(c, "caseselector")) {
      // A selector is a set and one statement; with any other number of children it is skipped
      // without an error.
      if (c->Count() != 2) continue;
      Owned<TzqCaseSelector> selector(NewStatement<TzqCaseSelector>(s, FCurrentUnit, c));
      selector->SetExpression = BuildSet(Child(c, 0, "set"), s);
      BuildStatement(c->Items(1), s, selector.get());
      stmt->Add(selector.release());
    } else if (i == e->Count() - 1) {
      // The else branch has no element name of its own: it is whatever stands last and is not a
      // selector. Other elements between the selectors are ignored.
      BuildStatement(c, s, stmt->ElseStmt);
    }
  }
  Append(list, stmt.release(), e);
}

namespace {

// The loop variable of a counting loop: a numeric or Variant variable, never
// a parameter.
TzqCustomVariable* CheckLoopVariable(TzqCustomVariable* v) {
  if (!kbo::As<TzqVariable>(v) ||
      !(v->Typ == fvtInt || v->Typ == fvtFloat || v->Typ == fvtVariant || v->Typ == fvtInt64))
    Fail(M().SForError);
  return v;
}

}  // namespace

// The three kinds differ in their children. forstmt has variable, start, optional downto, end and
// body; vbforstmt has variable, start, end, optional step and body; cppforstmt has first
// statement, condition, second statement and body.
void TzqILParser::BuildFor(TzqXMLItem* e, TzqScript* s, TzqStatement* list) {
  const QByteArray kind = Kind(e);
  // A bound: built and checked against the loop variable.
  const auto bound = [&](TzqCustomVariable* variable, int index) {
    // The expression stays owned until the type check has passed, so a mismatch does not leak it.
    Owned<TzqExpression> x(BuildExpression(Child(e, index, "expr"), s));
    CheckCompatible(variable, x.get());
    return x.release();
  };
  const auto loopVariable = [&] {
    // Child also proves that element 0 exists before its text is read. Where declarations are not
    // required, FindVariable turns an unknown name into a Variant, which CheckLoopVariable
    // accepts, so such a loop needs no declaration.
    Visit(Child(e, 0, "ident"));
    return CheckLoopVariable(FindVariable(s, Text(e->Items(0))));
  };
  if (kind == "cppforstmt") {
    Owned<TzqCppForStmt> stmt(NewStatement<TzqCppForStmt>(s, FCurrentUnit, e));
    // All four children are required here, unlike in the other two loops, whose body may be
    // absent.
    BuildStatement(Child(e, 0), s, stmt->FirstStmt);
    stmt->Expression = BuildExpression(Child(e, 1, "expr"), s);
    BuildStatement(Child(e, 2), s, stmt->SecondStmt);
    BuildStatement(Child(e, 3), s, stmt.get());
    Append(list, stmt.release(), e);
  } else if (kind == "forstmt") {
    Owned<TzqForStmt> stmt(NewStatement<TzqForStmt>(s, FCurrentUnit, e));
    // Set first, because the bounds are checked against it.
    stmt->Variable = loopVariable();
    stmt->BeginValue = bound(stmt->Variable, 1);
    // Without downto the end value is child 2 and the body child 3. With it, Down is set and they
    // are children 3 and 4.
    int at = 2;
    if (at < e->Count() && Is(e->Items(at), "downto")) {
      stmt->Down = true;
      ++at;
    }
    stmt->EndValue = bound(stmt->Variable, at++);
    if (at < e->Count()) BuildStatement(e->Items(at), s, stmt.get());
    Append(list, stmt.release(), e);
  } else {
    Owned<TzqVbForStmt> stmt(NewStatement<TzqVbForStmt>(s, FCurrentUnit, e));
    stmt->Variable = loopVariable();
    stmt->BeginValue = bound(stmt->Variable, 1);
    stmt->EndValue = bound(stmt->Variable, 2);
    int at = 3;
    // Only an expr at index 3 is a step. Any other element there is the body, and Step keeps the
    // value its constructor gave it.
    if (at < e->Count() && Is(e->Items(at), "expr")) stmt->Step = bound(stmt->Variable, at++);
    if (at < e->Count()) BuildStatement(e->Items(at), s, stmt.get());
    Append(list, stmt.release(), e);
  }
}

void TzqILParser::BuildLoop(TzqXMLItem* e, TzqScript* s, TzqStatement* list) {
  if (Is(e, "whilestmt")) {
    Owned<TzqWhileStmt> stmt(NewStatement<TzqWhileStmt>(s, FCurrentUnit, e));
    stmt->Condition = BuildExpression(Child(e, 0, "expr"), s);
    if (e->Count() > 1) BuildStatement(e->Items(1), s, stmt.get());
    Append(list, stmt.release(), e);
  } else {
    Owned<TzqRepeatStmt> stmt(NewStatement<TzqRepeatStmt>(s, FCurrentUnit, e));
    // The condition is the last child, or the one before a closing inverse mark. For two
    // statements, expr and inverse, condition starts at 3 and drops to 2, and children 0 and 1
    // form the body. An empty element gives -1, which Child reports as malformed.
    int condition = e->Count() - 1;
    if (condition >= 0 && Is(e->Items(condition), "inverse")) {
      stmt->InverseCondition = true;
      --condition;
    }
    for (int i = 0; i < condition; ++i) BuildStatement(e->Items(i), s, stmt.get());
    stmt->Condition = BuildExpression(Child(e, condition, "expr"), s);
    Append(list, stmt.release(), e);
  }
}

// Children other than exceptstmt and finallystmt form the protected part, held by the statement
// itself. Both handler kinds fill ExceptStmt, and IsExcept tells which one it is.
void TzqILParser::BuildTry(TzqXMLItem* e, TzqScript* s, TzqStatement* list) {
  Owned<TzqTryStmt> stmt(NewStatement<TzqTryStmt>(s, FCurrentUnit, e));
  for (int i = 0; i < e->Count(); ++i) {
    TzqXMLItem* c = e->Items(i);
    if (Is(c, "exceptstmt") || Is(c, "finallystmt")) {
      stmt->IsExcept = Is(c, "exceptstmt");
      BuildStatements(c, s, stmt->ExceptStmt);
    } else {
      BuildStatement(c, s, stmt.get());
    }
  }
  Append(list, stmt.release(), e);
}

// "return e" assigns e to Result, then leaves: one exit statement that runs
// the assignment first.
void TzqILParser::BuildReturn(TzqXMLItem* e, TzqScript* s, TzqStatement* list) {
  Owned<TzqExitStmt> exit(NewStatement<TzqExitStmt>(s, FCurrentUnit, e));
  // The element is reshaped for BuildAssignment: the children of "return x" go from expr to dsgn
  // and expr, as if "Result := x" had been written. The assignment lands in the exit statement's
  // own list. Without a child it is a plain exit.
  if (e->Count() == 1) {
    TzqXMLItem* expr = Child(e, 0, "expr");
    auto* dsgn = kbo::Create<TzqXMLItem>();
    dsgn->SetName("dsgn");
    TzqXMLItem* node = dsgn->Add();
    node->SetName("node");
    node->SetProp("text", "Result");
    // Gives the made-up designator the place of the expression, so an error about Result points
    // into the source.
    node->SetProp("pos", expr->Prop("pos"));
    e->InsertItem(0, dsgn);
    e->SetName("assignstmt");
    BuildAssignment(e, s, exit.get());
    e->SetName("return");
  }
  Append(list, exit.release(), e);
}

// Each designator gets a hidden variable that the body's names see first;
// the body follows the with statements in the same list.
void TzqILParser::BuildWith(TzqXMLItem* e, TzqScript* s, TzqStatement* list) {
  // Remembers the depth at entry, since with statements nest and only the names added here may go
  // at the end.
  const size_t outer = FWithScopes.size();
  int i = 0;
  for (; i < e->Count() && Is(e->Items(i), "dsgn"); ++i) {
    Owned<TzqDesignator> d(BuildDesignator(e->Items(i), s, TzqDesignatorMode::Plain));
    if (d->Typ != fvtClass && d->Typ != fvtVariant) Fail(M().SClassRequired);
    QString name;
    // Finds the first unused number. A second with statement in the same scope gets _WithList_1,
    // because the hidden variable of the first stays in s. The scope list also covers names that
    // an enclosing with has put in a different script.
    for (int n = 0;; ++n) {
      name = QStringLiteral("_WithList_%1").arg(n);
      const bool inScope = std::any_of(FWithScopes.begin(), FWithScopes.end(), [&](const WithScope& w) {
        return !QString::compare(w.Name, name, Qt::CaseInsensitive);
      });
      if (!s->FindLocal(name) && !inScope) break;
    }
    auto* hidden = kbo::Create<TzqVariable>(name, d->Typ, d->TypeName);
    s->AddItem(name, hidden);
    auto* stmt = NewStatement<TzqWithStmt>(s, FCurrentUnit, e);
    stmt->Designator = d.release();
    stmt->Variable = hidden;
    Append(list, stmt, e);
    // Pushed after its own designator is built, so the next designator of the same statement is
    // built with this one already in scope.
    FWithScopes.push_back({name});
  }
  if (i < e->Count()) BuildStatement(e->Items(i), s, list);
  // Only the names leave the scope. The hidden variables remain in s, because the statements just
  // built point to them.
  FWithScopes.resize(outer);
}

// ---- declarations ----

void TzqILParser::BuildUses(TzqXMLItem* e, TzqScript* s) {
  const QString saved = FCurrentUnit;
  // Routines, variables and statements made from here on are stamped with this unit. An error
  // skips the restore at the end, which is how BuildProgram still finds the failing unit for
  // ErrorUnit.
  FCurrentUnit = QString::fromUtf8(e->Prop("unit"));
  QString stored;
  if (FTargetScript->OnGetILUnit) FTargetScript->OnGetILUnit(FTargetScript, FCurrentUnit, stored);
  if (!stored.isEmpty()) {
    // A stored intermediate program of the unit.
    Owned<TzqXMLDocument> doc(kbo::Create<TzqXMLDocument>());
    TStringList lines;
    lines.SetText(stored);
    TMemoryStream stream(lines.Text().toUtf8());
    doc->LoadFromStream(stream);
    if (!Is(doc->Root(), "program")) Malformed(doc->Root());
    // The unit is built straight into s: its declarations share the scope of the program that uses
    // it, and its statements join the root list at this point. The document is freed at the end of
    // the block, so nothing built may keep a pointer into it.
    BuildProgramElement(doc->Root(), s);
  } else {
    for (int i = 0; i < e->Count(); ++i) {
      if (!Is(e->Items(i), "program")) Malformed(e->Items(i));
      BuildProgramElement(e->Items(i), s);
    }
  }
  FCurrentUnit = saved;
}

// One var element can declare several names, as in "a, b: Integer". CreateVariable therefore gets
// the whole element and finds the parts of each name by itself.
void TzqILParser::BuildVar(TzqXMLItem* e, TzqScript* s, TzqStatement* list) {
  for (int i = 0; i < e->Count(); ++i) {
    TzqXMLItem* c = e->Items(i);
    if (!Is(c, "ident")) continue;
    Visit(c);
    const QString name = Text(c);
    CheckUnique(s, name);
    // The variable joins s only after CreateVariable has built its initial value, so its own name
    // inside that value is not yet found in s.
    s->AddItem(name, CreateVariable(e, s, name, list, false, false));
  }
}

void TzqILParser::BuildConst(TzqXMLItem* e, TzqScript* s) {
  TzqXMLItem* ident = Child(e, 0);
  Visit(ident);
  const QString name = Text(ident);
  CheckUnique(s, name);
  Owned<TzqExpression> expr(BuildExpression(Child(e, 1, "expr"), s));
  Owned<TzqVariable> constant(kbo::Create<TzqVariable>(name, expr->Typ, expr->TypeName));
  // The value is computed once, during the build, and the type is taken from the expression. Later
  // changes to variables used in it do not reach the constant.
  constant->SetValue(expr->GetValue());
  constant->IsReadOnly = true;
  s->AddItem(name, constant.release());
}

void TzqILParser::DeclareRoutine(TzqXMLItem* e, TzqScript* s) {
  const bool isProcedure = Is(e, "procedure");
  QString name, typeName;
  TzqVarType typ = fvtVariant;
  bool named = false;
  // A procedure is named by its first child, whatever that is called. A function may have its type
  // before or after its name, so all its children are searched.
  for (int i = 0; i < e->Count() && (!isProcedure || i == 0); ++i) {
    TzqXMLItem* c = e->Items(i);
    if (!isProcedure && Is(c, "type")) {
      Visit(c);
      typeName = Text(c);
      if (QString::compare(typeName, QStringLiteral("void"), Qt::CaseInsensitive)) typ = LookupType(typeName);
    } else if (Is(c, "name") || isProcedure) {
      Visit(c);
      name = Text(c);
      CheckUnique(s, name);
      named = true;
    }
  }
  if (!named) Malformed(e);
  // A result type of void makes a function element a procedure. A function with no type at all has
  // an empty typeName, which differs from void, so it counts as a function returning Variant.
  const bool isFunc = !isProcedure && QString::compare(typeName, QStringLiteral("void"), Qt::CaseInsensitive);
  auto* proc = kbo::Create<TzqProcVariable>(name, isProcedure ? fvtVariant : typ, typeName, s, isFunc);
  proc->SourcePos = QString::fromUtf8(e->Prop("pos"));
  proc->SourceUnit = FCurrentUnit;
  // Added before the parameters are read, so the script already holds the routine if a parameter
  // is refused.
  s->AddItem(name, proc);
  for (int i = 0; i < e->Count(); ++i)
    if (Is(e->Items(i), "parameters")) BuildParameters(e->Items(i), proc);
}

void TzqILParser::BuildRoutineBody(TzqXMLItem* e, TzqScript* s) {
  int at = 0;
  if (Is(e, "function")) {
    at = e->Find("name");
    if (at < 0) Malformed(e);
  }
  // A routine the first pass did not see (one inside another statement) is
  // no routine.
  const QString name = Text(Child(e, at));
  // Where declarations are optional, FindVariable may create a plain variable for an unknown name.
  // The cast turns that into null too, so the error below covers both cases.
  auto* proc = kbo::As<TzqProcVariable>(FindVariable(s, name));
  if (!proc) FailNamed(M().SIdUndeclared, name);
  BuildProgramElement(e, proc->LocalScript());
}

void TzqILParser::BuildParameters(TzqXMLItem* e, TzqProcVariable* proc) {
  // Two marks make parameters by-reference. varparams covers every name of the next var element,
  // while varparam inside a var element covers only the next name. With varparam, a, b, only a is
  // by reference.
  bool byRefList = false;
  for (int i = 0; i < e->Count(); ++i) {
    TzqXMLItem* v = e->Items(i);
    Visit(v);
    if (Is(v, "varparams")) {
      byRefList = true;
      continue;
    }
    if (!Is(v, "var")) continue;
    bool byRef = false;
    for (int j = 0; j < v->Count(); ++j) {
      TzqXMLItem* c = v->Items(j);
      if (Is(c, "varparam")) byRef = true;
      if (!Is(c, "ident")) continue;
      Visit(c);
      const QString name = Text(c);
      CheckUnique(proc->LocalScript(), name);
      TzqCustomVariable* param =
          CreateVariable(v, proc->LocalScript(), name, nullptr, true, byRef || byRefList);
      // CreateVariable gets no list here, so it has already evaluated the default into Value. The
      // cast holds because its param argument is true.
      static_cast<TzqParamItem*>(param)->DefaultValue = param->Value;
      // The parameter is registered twice: in the routine, where callers reach it by position, and
      // in the local script, where the body finds it by name.
      proc->Add(param);
      proc->LocalScript()->AddItem(name, param);
      byRef = false;
    }
    byRefList = false;
  }
}
