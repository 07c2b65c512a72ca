// TzqScript, the script component: the object through which a host registers
// what scripts may use and runs them. A script is also a scope: a list of
// named items, sorted by name, with an optional parent script whose items it
// sees.
#pragma once

#include <QString>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/kernel/kboClasses.h"
#include "platform/kernel/kboInterrupt.h"
#include "platform/kernel/kboStringList.h"
#include "script/core/zq_iclasses.h"
#include "script/core/zq_iitems.h"
#include "script/core/zq_imodules.h"
#include "script/files/zq_ifileaccess.h"

class TStream;
class TzqStatement;
class TzqProcVariable;

using TzqGetUnitEvent = std::function<void(TzqScript* sender, const QString& unitName, QString& unitText)>;
using TzqRunLineEvent =
    std::function<void(TzqScript* sender, const QString& unitName, const QString& sourcePos)>;

// The base of the library modules: each registers its classes, functions
// and constants in the script it is made for.
class TzqRTTIModule : public TObject {
  KBO_CLASS(TzqRTTIModule, TObject)
 public:
  explicit TzqRTTIModule(TzqScript* script) : FScript(script) {}
  TzqScript* Script() const { return FScript; }

 private:
  TzqScript* FScript;
};

class TzqScript : public TComponent {
  KBO_CLASS(TzqScript, TComponent)
 public:
  explicit TzqScript(TComponent* owner);
  ~TzqScript() override;

  // ---- published ----
  TStrings* Lines() const { return FLines; }
  // Lines takes a copy.
  void SetLines(TStrings* lines);
  // The language: "PascalScript", "C++Script", "BasicScript" or "JScript".
  const QString& SyntaxType() const { return FSyntaxType; }
  void SetSyntaxType(const QString& value) { FSyntaxType = value; }
  TzqGetUnitEvent OnGetILUnit;  // kept with the component; nothing calls it
  TzqGetUnitEvent OnGetUnit;    // the source of a unit named in a uses clause
  // Called before each statement (see RunLine).
  const TzqRunLineEvent& OnRunLine() const { return FOnRunLine; }
  void SetOnRunLine(const TzqRunLineEvent& handler);
  // Given to every variable added with AddVariable.
  TzqGetVariableValueEvent OnGetVarValue;

  // ---- state ----
  // The enclosing scope. A script knows the scripts whose parent it is, so
  // that a handler set anywhere up the chain reaches them at once.
  TzqScript* Parent() const { return FParent; }
  void SetParent(TzqScript* parent);
  // Stamped on every variable-kind item added while it is set; ClearItems
  // removes by it. ModuleTag marks the items of the library modules.
  const void* OwnerTag = nullptr;
  static const void* ModuleTag();
  bool MainProgram = false;
  TzqScript* RunningProgram = nullptr;  // the local script of the procedure running
  QString ErrorMsg;
  QString ErrorPos;              // "line:column"
  QString ErrorUnit;             // empty for the main text
  bool NationalLetters = false;  // bytes 128..255 in identifiers
  bool LateBinding = false;
  TStringList* UnitFolders() const { return FUnitFolders; }
  // The host's folder (the report's): the empty entry of UnitFolders, and
  // the base of the relative ones. Unit files are never looked up in the
  // working directory.
  QString BaseFolder;
  // The report's own file, which its script never writes.
  QString ReportFile;
  // Asked before a file is opened for the script; not owned. Unset, the
  // parents' policy holds, and at the top the one the program installed.
  TzqFileAccessPolicy* FileAccess = nullptr;
  // What the user allowed or refused this script as the report's host;
  // Clear forgets it with the program.
  mutable TzqFileAccessAnswers FileAccessAnswers;
  // No one is there to answer (the report runs unattended): the scripts'
  // dialogs and message boxes give their cancel answer at once, and no file
  // access is asked for. It holds for the scripts below this one too.
  bool Unattended = false;
  // This script's Unattended, or a parent's.
  bool IsUnattended() const;
  bool ModulesAdded = false;
  bool IsRunning = false;
  bool Terminated = false;
  bool BreakCalled = false;
  bool ContinueCalled = false;
  bool ExitCalled = false;
  // The compiled program; its children are the main block.
  TzqStatement* RootStatement() const { return FRootStatement; }
  // Per unit (upper-cased; the main text is ""), the lines that hold a statement.
  const std::map<QString, std::set<int>>& UnitLineTables() const { return FUnitLineTables; }

  // ---- items ----
  // Enters Item under Name, before any entries of an equal name, so that
  // lookups find the newest. A variable-kind item takes the current OwnerTag.
  void AddItem(const QString& name, TObject* item);
  // Takes the item out without freeing it; raises EListError when absent.
  void Remove(TObject* item);
  int Count() const { return int(FItems.size()); }
  // Changes whenever an item is entered or taken out, so that what is worked
  // out from the items can be kept until then.
  uint64_t ItemsVersion() const { return FItemsVersion; }
  // In list order, sorted by name.
  TObject* Items(int index) const;
  // The item of that name in this script; modules count as not found.
  TzqCustomVariable* FindLocal(const QString& name) const;
  // FindLocal here, then in the parents.
  TzqCustomVariable* Find(const QString& name) const;
  // The value of the item Find finds; Null when none.
  Variant Variables(const QString& name) const;
  // The class registration Find finds; null for another kind of item.
  TzqClassVariable* FindClass(const QString& name) const;
  // Sets the item Find finds, else adds a Variant variable here.
  void SetVariables(const QString& name, const Variant& value);

  // ---- registration: "unless known" means nothing happens when Find
  // already knows the name, here or in a parent ----
  // Unless known: the registration of a host class, else null.
  virtual TzqClassVariable* AddClass(const kbo::ClassInfo& classRef, const QString& ancestor);
  // Unless known: a read-only variable of the type the type name names.
  virtual void AddConst(const QString& name, const QString& typeName, const Variant& value);
  // The type name as an fvtEnum item, then each of the names (split at
  // commas and blanks) as a read-only value 0, 1, 2 ...; no check for known names.
  virtual void AddEnum(const QString& typeName, const QString& names);
  // As AddEnum with the values 1, 2, 4 ...
  virtual void AddEnumSet(const QString& typeName, const QString& names);
  // Unless known: a variable with the script's OnGetVarValue.
  virtual void AddVariable(const QString& name, const QString& typeName, const Variant& value);
  // Unless known: a type name of that value type.
  virtual void AddType(const QString& name, TzqVarType typ);
  // A script-level function from its declaration; no check for known names.
  // The description defaults to the name.
  virtual void AddMethod(const QString& syntax, const TzqCallMethodNewEvent& handler,
                         const QString& category = QString(), const QString& description = QString());
  virtual void AddMethodWithArgs(const QString& syntax, const TzqCallMethodEvent& handler,
                                 const QString& category = QString(), const QString& description = QString());
  // AddVariable of the object's handle under its class name.
  virtual void AddObject(const QString& name, TObject* obj);
  // A form, data module or frame (a component deriving from the class
  // registered as "TForm", "TDataModule" or "TFrame"): its class, registered
  // unless known, gets every component the form owns as a member; then the
  // form itself is added as an object. Other components are ignored.
  virtual void AddForm(TComponent* form);
  void AddComponent(TComponent* component) { AddForm(component); }

  // Once per script: an instance of every library module, in rank order, its
  // registrations tagged with ModuleTag.
  void AddRTTI();
  // Frees the modules and their registrations.
  void ClearModules();

  // Translates Lines with the grammar of SyntaxType and builds the program
  // tree: true when ErrorMsg stayed empty (ErrorPos is then emptied too).
  // Syntax and build errors are results; an unknown language raises.
  bool Compile();
  // Compile, then Execute when it succeeded; the result of Compile.
  bool Run();
  // Builds the program tree from a stored intermediate program (no grammar
  // needed); a malformed one is a compile error.
  bool LoadIntermediateProgram(TStream& stream);

  // The procedure or function Name (FindLocal, or Find when Global) run with
  // the elements of a variant array as its first parameters, by position and
  // unconverted; Null, running nothing, for any other item. More arguments
  // than parameters raise STooManyParams.
  Variant CallFunction(const QString& name, const Variant& args, bool global = false);
  // CallFunction, then each argument receives its parameter's value back.
  Variant CallFunction1(const QString& name, Variant& args, bool global = false);
  // CallFunction on a given procedure; Null for none.
  Variant CallFunction2(TzqProcVariable* proc, const Variant& args);
  // The value of an expression in this script's language, seen from the
  // procedure running (else this script); no line hook fires meanwhile.
  // Text that does not compile gives its compile error as the result.
  Variant Evaluate(const QString& expression);
  // The same, with the compile error apart: Error receives it (empty when
  // the expression compiled) and the result is then Null. With OnLine, that
  // hook sees every statement the evaluation runs; a stop it requests
  // (Terminate) ends the evaluation at its next statement, and only the
  // evaluation: a run paused around it keeps its own stop state.
  Variant Evaluate(const QString& expression, QString& error, const TzqRunLineEvent& onLine = nullptr);

  // Translates Lines as a compile does but, instead of building the program,
  // writes the intermediate program to Stream (nothing when the translation
  // fails). True when ErrorMsg stayed empty.
  bool SaveIntermediateProgram(TStream& stream);

  // Frees every item but the modules' and their registrations; empties the
  // program, the line tables, the error texts and the file-access answers.
  void Clear();
  // Frees, from the last entry to the first, the variable-kind items tagged
  // with Owner; empties the program and the line tables.
  void ClearItems(const void* owner);
  // Frees what this script and the scripts below it made and nothing holds,
  // with the events those scripts set cut off first, so that no script code
  // runs while they go. A host calls it while what a handler could reach is
  // still whole; the destructor calls it too. Raises nothing.
  void FreeLeftovers() noexcept;

  // Runs the main block: the flags start clear and are cleared again
  // however it ends; MainProgram is set.
  void Execute();
  // Runs the root statement with ExitCalled clear and IsRunning set. The
  // outermost run of a script starts with Terminated as the run it is part
  // of has it (clear when none) and clears the three flags however it ends;
  // a recursive one keeps the stop of the frames around it. With Called (the
  // procedure whose body this is), the line hook first reports the call at
  // its declaration. Inline (zq_istatement.h): a recursive run, the path of
  // every recursive call, is entered and left without a call of its own.
  inline void RunRootStatement(const TzqCustomVariable* called = nullptr);
  // A stop request for the whole run this script is part of (the scripts
  // running, their callers and callees): blocks stop before their next
  // statement and no loop starts another iteration. Finally blocks still
  // run their statements; a further request ends them too.
  void Terminate();
  // While one lives, the runs in progress and Script keep their stop state:
  // a stop requested meanwhile ends only what started inside it.
  class StopStateScope {
   public:
    explicit StopStateScope(TzqScript* script);
    ~StopStateScope();
    StopStateScope(const StopStateScope&) = delete;
    StopStateScope& operator=(const StopStateScope&) = delete;

   private:
    std::vector<std::pair<TzqScript*, bool>> FStopped;
    bool FCleanupEnded;
  };
  // Whether a statement must not start: a stop request, unless a finally
  // block is cleaning up after it.
  bool Stopped() const { return Terminated && !CleaningUp(); }
  // While one lives, a finally block runs: stopped blocks still run their
  // statements, until a further stop request.
  class CleanupScope {
   public:
    CleanupScope();
    ~CleanupScope();
    CleanupScope(const CleanupScope&) = delete;
    CleanupScope& operator=(const CleanupScope&) = delete;
  };
  // Calls the nearest OnRunLine up the parent chain, with this script as
  // sender. A process asked to stop (SIGINT, SIGTERM) stops every script,
  // with or without a hook.
  // A statement pays one load for both: the hook and the request are looked
  // at only while a hook is set anywhere or a stop was asked for.
  void RunLine(const QString& unitName, const QString& sourcePos) {
    if (kbo::StepNeedsLook()) [[unlikely]]
      LookAtLine(unitName, sourcePos);
  }
  // Records the line of a statement at SourcePos ("line:column").
  void AddExecutableLine(const QString& unitName, const QString& sourcePos);
  bool IsExecutableLine(int line, const QString& unitName = QString()) const;

 private:
  struct Entry {
    QString Key;  // the name upper-cased
    TObject* Item;
  };
  std::vector<Entry>::const_iterator FirstOf(const QString& key) const;
  // Gives the procedure's parameters the arguments; the procedure if Item is one.
  static TzqProcVariable* PrepareCall(TzqCustomVariable* item, const Variant& args);
  void AddEnumValues(const QString& typeName, const QString& names, bool asSet);
  void AddVariableItem(TzqVariable* item, const Variant& value);
  void ClearProgram();
  // RunRootStatement of a script not yet running: the run is entered on
  // the thread's list of runs.
  void RunOutermost(const TzqCustomVariable* called);
  // The line hook for Called (when given), then the root statement.
  inline void RunBody(const TzqCustomVariable* called);
  // A library module or an item one registered.
  static bool IsModuleEntry(const TObject* item);
  void FreeItemsIf(const std::function<bool(const TObject*)>& condition);
  // Recomputes FRunLineScript here and in every script below.
  void UpdateRunLineScript();
  void LookAtLine(const QString& unitName, const QString& sourcePos);
  static bool CleaningUp();

  TStringList* FLines;
  QString FSyntaxType = QStringLiteral("PascalScript");
  TStringList* FUnitFolders;
  TzqStatement* FRootStatement;
  std::map<QString, std::set<int>> FUnitLineTables;
  std::vector<Entry> FItems;  // sorted by Key; equal keys newest first
  uint64_t FItemsVersion = 0;
  // FindLocal's last name and what it found, while the items stay as they
  // were: an event's procedure is looked up by name on every record.
  struct TLastFind {
    QString Name;
    uint64_t Version = ~uint64_t(0);
    TzqCustomVariable* Found = nullptr;
  };
  mutable TLastFind FLastFind;
  TzqRunLineEvent FOnRunLine;
  // Set while FOnRunLine is: every statement of every script then looks.
  kbo::StepWatch FRunLineWatch;
  TzqScript* FParent = nullptr;
  std::vector<TzqScript*> FChildren;  // the scripts whose Parent this is
  // The nearest script up the chain with an OnRunLine, null when none: kept
  // current so that a statement's line hook costs a single test.
  TzqScript* FRunLineScript = nullptr;
};
