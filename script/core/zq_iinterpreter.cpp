// The script as a scope: its sorted item list, lookup through the parent
// chain, the registrations without classes, clearing and the line tables.
#include "script/core/zq_iinterpreter.h"

#include <algorithm>
#include <utility>

#include "platform/kernel/kboClassBuilder.h"
#include "platform/values/kboUtf8.h"
#include "script/classes/zq_iclassesmembers.h"
#include "script/core/zq_ievents.h"
#include "script/core/zq_iobjects.h"
#include "script/core/zq_iprocedure.h"
#include "script/core/zq_istatement.h"
#include "script/tools/zq_itools.h"

KBO_CLASS_INFO(TzqRTTIModule, c) {}

KBO_CLASS_INFO(TzqScript, c) {
  // Assigning Lines goes through SetLines, which copies the text into the script's own list and so
  // leaves the caller's list with the caller.
  c.prop("Lines", &TzqScript::Lines, &TzqScript::SetLines);
  c.prop("SyntaxType", &TzqScript::FSyntaxType);
  c.method("OnGetILUnit", "TzqGetUnitEvent");
  c.method("OnGetUnit", "TzqGetUnitEvent");
  c.method("OnRunLine", "TzqRunLineEvent");
  c.method("OnGetVarValue", "TzqGetVariableValueEvent");
}

TzqScript::TzqScript(TComponent* owner)
    : TComponent(owner),
      FLines(kbo::Create<TStringList>()),
      FUnitFolders(kbo::Create<TStringList>()),
      FRootStatement(kbo::Create<TzqStatement>(this, QString(), QString())) {
  FUnitFolders->Add(QString());
}

// The order matters: leftovers go first, while the items and the scripts below are still linked,
// and the items are freed only after both links, up and down, are cut.
TzqScript::~TzqScript() {
  FreeLeftovers();
  SetParent(nullptr);
  // Scripts below outlive their scope without a dangling link.
  for (TzqScript* child : std::exchange(FChildren, {})) {
    // The child may have been using a line handler found through this script, so it has to look
    // again once the link is gone.
    child->FParent = nullptr;
    child->UpdateRunLineScript();
  }
  std::vector<Entry> items;
  // Emptied before the items are freed, so that a destructor searching this script finds nothing
  // half gone.
  items.swap(FItems);
  ++FItemsVersion;
  for (const Entry& e : items) TObject::Free(e.Item);
  TObject::Free(FRootStatement);
  TObject::Free(FUnitFolders);
  TObject::Free(FLines);
}

// Only the address serves as the tag; it is unique in the program, and the byte behind it is not
// read.
const void* TzqScript::ModuleTag() {
  static const char marker = 0;
  return &marker;
}

void TzqScript::SetLines(TStrings* lines) {
  if (lines)
    FLines->Assign(lines);
  else
    FLines->Clear();
}

// ---- items ----

std::vector<TzqScript::Entry>::const_iterator TzqScript::FirstOf(const QString& key) const {
  // A binary search, so FItems must stay sorted by upper-case key. Among equal keys it gives the
  // first.
  return std::lower_bound(FItems.begin(), FItems.end(), key,
                          [](const Entry& e, const QString& k) { return e.Key < k; });
}

// Takes the item over and stamps variables with the current OwnerTag, which ClearItems and
// IsModuleEntry go by. Duplicate names are accepted: the new entry lands before its equals, so a
// lookup finds the latest one.
void TzqScript::AddItem(const QString& name, TObject* item) {
  auto* variable = kbo::As<TzqCustomVariable>(item);
  if (variable) variable->OwnerTag = OwnerTag;
  QString key = variable && variable->Name == name ? variable->UppercaseName : Utf8UpperCase(name);
  const auto at = FirstOf(key);
  FItems.insert(at, Entry{std::move(key), item});
  // Every change to the list raises the version, which makes the lookup remembered by FindLocal
  // stale.
  ++FItemsVersion;
}

// Takes the item out without freeing it, so the caller owns it again. The search is by pointer,
// since the key it was added under isn't known here.
void TzqScript::Remove(TObject* item) {
  const auto it =
      std::find_if(FItems.begin(), FItems.end(), [item](const Entry& e) { return e.Item == item; });
  if (it == FItems.end()) throw EListError(QStringLiteral("List index (-1) out of bounds"));
  FItems.erase(it);
  ++FItemsVersion;
}

TObject* TzqScript::Items(int index) const {
  if (index < 0 || index >= Count())
    throw EListError(QStringLiteral("List index (%1) out of bounds").arg(index));
  return FItems[size_t(index)].Item;
}

// Remembers the last lookup, a failed one included, so repeated searches for one name skip the
// upper-casing and the search. The version check is needed because the remembered pointer may
// belong to an item freed since.
TzqCustomVariable* TzqScript::FindLocal(const QString& name) const {
  if (FLastFind.Version == FItemsVersion && FLastFind.Name == name) return FLastFind.Found;
  const QString key = Utf8UpperCase(name);
  const auto it = FirstOf(key);
  TzqCustomVariable* found =
      it != FItems.end() && it->Key == key ? kbo::As<TzqCustomVariable>(it->Item) : nullptr;
  FLastFind = {name, FItemsVersion, found};
  return found;
}

// The nearest scope wins: a local name hides the same name in the scripts above.
TzqCustomVariable* TzqScript::Find(const QString& name) const {
  for (const TzqScript* s = this; s; s = s->FParent)
    if (TzqCustomVariable* item = s->FindLocal(name)) return item;
  return nullptr;
}

Variant TzqScript::Variables(const QString& name) const {
  TzqCustomVariable* item = Find(name);
  return item ? item->GetValue() : Null();
}

// An existing variable is assigned wherever in the parent chain it lives; only an unknown name
// creates a new one, and that in this script.
void TzqScript::SetVariables(const QString& name, const Variant& value) {
  if (TzqCustomVariable* item = Find(name))
    item->SetValue(value);
  else
    AddVariable(name, QStringLiteral("Variant"), value);
}

// ---- registration ----

void TzqScript::AddVariableItem(TzqVariable* item, const Variant& value) {
  // The value is set before the item joins the list. If that throws, nothing else owns the item
  // yet, so it is freed here and the list stays unchanged.
  try {
    item->SetValue(value);
  } catch (...) {
    TObject::Free(item);
    throw;
  }
  AddItem(item->Name, item);
}

void TzqScript::AddConst(const QString& name, const QString& typeName, const Variant& value) {
  // A name already visible, even in a parent, is left alone and the new value is ignored.
  if (Find(name)) return;
  auto* item = kbo::Create<TzqVariable>(name, zqStrToVarType(typeName, this), typeName);
  AddVariableItem(item, value);
  // Marked only after the value is in, so the first SetValue meets a writable item.
  item->IsReadOnly = true;
}

void TzqScript::AddVariable(const QString& name, const QString& typeName, const Variant& value) {
  if (Find(name)) return;
  auto* item = kbo::Create<TzqVariable>(name, zqStrToVarType(typeName, this), typeName);
  item->OnGetVarValue = OnGetVarValue;
  AddVariableItem(item, value);
}

void TzqScript::AddType(const QString& name, TzqVarType typ) {
  if (Find(name)) return;
  AddItem(name, kbo::Create<TzqTypeVariable>(name, typ, QString()));
}

// Registers the type's name and then a read-only constant for each value. Names may be separated
// by commas, spaces or both. "a,b,c" gives 0, 1, 2 for a plain enumeration and the bits 1, 2, 4
// for a set. Names already known are not checked for, unlike in AddConst.
void TzqScript::AddEnumValues(const QString& typeName, const QString& names, bool asSet) {
  AddItem(typeName, kbo::Create<TzqVariable>(typeName, fvtEnum, typeName));
  QString list = names;
  list.replace(u',', u' ');
  int64_t value = asSet ? 1 : 0;
  for (const QString& name : list.split(u' ', Qt::SkipEmptyParts)) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) continue;
    auto* item = kbo::Create<TzqVariable>(trimmed, fvtEnum, typeName);
    item->Value = zqIntToVariant(value);
    item->IsReadOnly = true;
    AddItem(trimmed, item);
    value = asSet ? value * 2 : value + 1;
  }
}

void TzqScript::AddEnum(const QString& typeName, const QString& names) {
  AddEnumValues(typeName, names, false);
}

void TzqScript::AddEnumSet(const QString& typeName, const QString& names) {
  AddEnumValues(typeName, names, true);
}

// ---- clearing ----

void TzqScript::ClearProgram() {
  FRootStatement->Clear();
  FUnitLineTables.clear();
}

// Module entries are the RTTI modules themselves and the variables added under the module tag.
// They survive Clear, so registered classes and functions needn't be added again.
bool TzqScript::IsModuleEntry(const TObject* item) {
  const auto* variable = kbo::As<const TzqCustomVariable>(item);
  return kbo::As<const TzqRTTIModule>(item) || (variable && variable->OwnerTag == ModuleTag());
}

void TzqScript::FreeItemsIf(const std::function<bool(const TObject*)>& condition) {
  // Taken out of the list first, so that none is found while the others go.
  std::vector<TObject*> freed;
  ++FItemsVersion;
  // The condition runs while the list is being compacted, so it must not add, remove or look up
  // items.
  std::erase_if(FItems, [&](const Entry& e) {
    if (!condition(e.Item)) return false;
    freed.push_back(e.Item);
    return true;
  });
  for (TObject* item : freed) TObject::Free(item);
}

// Drops what the program and the host added, the statements, the last error and the remembered
// answers about file access.
void TzqScript::Clear() {
  FreeItemsIf([](const TObject* item) { return !IsModuleEntry(item); });
  ClearProgram();
  ErrorPos.clear();
  ErrorMsg.clear();
  ErrorUnit.clear();
  FileAccessAnswers.clear();
}

// Removes the variables stamped with this owner, going backwards so that an erase doesn't shift
// entries still to be visited.
void TzqScript::ClearItems(const void* owner) {
  for (size_t i = FItems.size(); i-- > 0;) {
    const auto* item = kbo::As<TzqCustomVariable>(FItems[i].Item);
    if (!item || item->OwnerTag != owner) continue;
    TObject* freed = FItems[i].Item;
    FItems.erase(FItems.begin() + std::ptrdiff_t(i));
    ++FItemsVersion;
    TObject::Free(freed);
    // For example, at i = 5 the erase leaves 5 items; if freeing takes two more, i drops to 3 and
    // the loop goes on at index 2, still inside the list.
    i = std::min(i, FItems.size());  // in case freeing took others along
  }
  ClearProgram();
}

// Frees what runs left behind in this script and in all scripts below it: first every event
// adapter in the whole tree, then the objects the scripts made.
void TzqScript::FreeLeftovers() noexcept {
  std::vector<TzqScript*> scripts{this};
  // The list grows while it is walked, hence the index rather than an iterator. Parents come
  // before their children.
  for (size_t i = 0; i < scripts.size(); ++i)
    scripts.insert(scripts.end(), scripts[i]->FChildren.begin(), scripts[i]->FChildren.end());
  for (TzqScript* s : scripts)
    s->FreeItemsIf([](const TObject* item) { return kbo::As<const TzqCustomEvent>(item) != nullptr; });
  // Walked from the end, so objects made by scripts further down go before those of the scripts
  // above.
  for (auto it = scripts.rbegin(); it != scripts.rend(); ++it)
    zqFreeObjectsMadeBy(*it, zq_iclassesrtti::LeavesItsHolder);
}

// ---- running ----

void TzqScript::Execute() {
  MainProgram = true;
  RunRootStatement();
}

namespace {

// The runs of scripts on this thread, innermost last (a procedure's body
// is a run of its local script; a recursive one is not entered again: its
// script is there already), and the finally blocks running.
struct TzqRuns {
  std::vector<TzqScript*> Running;
  int Cleanups = 0;
  bool CleanupEnded = false;  // by a further stop request
};
// Initialised before any code runs: every call reaches it twice.
constinit TzqRuns AllRuns;
inline TzqRuns& Runs() { return AllRuns; }

// Whether Inner is Outer or lies below it.
bool IsWithin(const TzqScript* inner, const TzqScript* outer) {
  for (const TzqScript* s = inner; s; s = s->Parent())
    if (s == outer) return true;
  return false;
}

}  // namespace

// Marks the script as running, runs the body and resets the flags when it ends, by an exception as
// well. It also keeps the thread's list of runs, which Terminate relies on.
void TzqScript::RunOutermost(const TzqCustomVariable* called) {
  TzqRuns& runs = Runs();
  // A run started inside a stopped one (a call from a finally block, say)
  // is stopped as well.
  const bool stopped = !runs.Running.empty() && runs.Running.back()->Terminated;
  struct Flags {
    TzqScript* S;
    Flags(TzqScript* s, bool stopped) : S(s) {
      S->ExitCalled = false;
      // Clears a stop request left from before the run, unless the surrounding run is stopped.
      S->Terminated = stopped;
      S->IsRunning = true;
      Runs().Running.push_back(S);
    }
    ~Flags() {
      TzqRuns& r = Runs();
      r.Running.pop_back();
      // A second stop request holds until the last run on the thread has ended, not just the one
      // it came in.
      if (r.Running.empty()) r.CleanupEnded = false;
      S->ExitCalled = false;
      S->Terminated = false;
      S->IsRunning = false;
    }
    Flags(const Flags&) = delete;
    Flags& operator=(const Flags&) = delete;
  } flags(this, stopped);
  RunBody(called);
}

bool TzqScript::IsUnattended() const {
  for (const TzqScript* s = this; s; s = s->Parent())
    if (s->Unattended) return true;
  return false;
}

// Asks for a stop. If this script is above or below one that is running, all runs on the thread
// are stopped, since the inner ones would otherwise return into code that goes on.
void TzqScript::Terminate() {
  TzqRuns& runs = Runs();
  const auto stopped = [&] {
    return std::any_of(runs.Running.begin(), runs.Running.end(), [](TzqScript* s) { return s->Terminated; });
  };
  // Has to be read before the next line sets this script's own flag, or a first request would look
  // like a repeated one.
  const bool again = stopped();
  Terminated = true;
  const bool inRun = std::any_of(runs.Running.begin(), runs.Running.end(),
                                 [this](TzqScript* s) { return IsWithin(s, this) || IsWithin(this, s); });
  // With no related run, only this script's flag stays set, and the next RunOutermost sets it
  // afresh.
  if (!inRun) return;
  for (TzqScript* s : runs.Running) s->Terminated = true;
  // The first request lets running finally blocks finish; a second one during such a block ends
  // that too.
  if (again && runs.Cleanups > 0) runs.CleanupEnded = true;
}

// True while a finally block may go on despite a stop request.
bool TzqScript::CleaningUp() {
  const TzqRuns& runs = Runs();
  return runs.Cleanups > 0 && !runs.CleanupEnded;
}

TzqScript::StopStateScope::StopStateScope(TzqScript* script) : FCleanupEnded(Runs().CleanupEnded) {
  // The script is saved separately because it need not be among the running ones.
  FStopped.emplace_back(script, script->Terminated);
  for (TzqScript* s : Runs().Running) FStopped.emplace_back(s, s->Terminated);
}

TzqScript::StopStateScope::~StopStateScope() {
  // The runs started inside have ended; those around it are suspended
  // below and still exist.
  for (const auto& [s, stopped] : FStopped) s->Terminated = stopped;
  Runs().CleanupEnded = FCleanupEnded;
}

TzqScript::CleanupScope::CleanupScope() { ++Runs().Cleanups; }

TzqScript::CleanupScope::~CleanupScope() { --Runs().Cleanups; }

// Scripts below without a handler of their own use this one, so the change is passed down to them.
void TzqScript::SetOnRunLine(const TzqRunLineEvent& handler) {
  FOnRunLine = handler;
  FRunLineWatch.Set(bool(FOnRunLine));
  UpdateRunLineScript();
}

void TzqScript::LookAtLine(const QString& unitName, const QString& sourcePos) {
  // The handler may belong to a script above; the script passed to it is the one whose line is
  // about to run.
  if (FRunLineScript) FRunLineScript->FOnRunLine(this, unitName, sourcePos);
  // An interrupt from outside becomes one stop request. Without the Terminated test each further
  // line would repeat it, and a repeat cuts finally blocks short.
  if (kbo::Interrupted() && !Terminated) Terminate();
}

// Keeps both directions in step: the parent's list of children and this script's parent link
// change together, and then the line handler is looked up anew.
void TzqScript::SetParent(TzqScript* parent) {
  if (parent == FParent) return;
  if (FParent) std::erase(FParent->FChildren, this);
  FParent = parent;
  if (FParent) FParent->FChildren.push_back(this);
  UpdateRunLineScript();
}

void TzqScript::UpdateRunLineScript() {
  // The script's own handler comes first, then whatever the parent already settled on. The parent
  // must therefore be up to date, which is why the update runs from the top down.
  FRunLineScript = FOnRunLine ? this : FParent ? FParent->FRunLineScript : nullptr;
  for (TzqScript* child : FChildren) child->UpdateRunLineScript();
}

void TzqScript::AddExecutableLine(const QString& unitName, const QString& sourcePos) {
  bool ok = false;
  const int line = sourcePos.section(u':', 0, 0).toInt(&ok);
  if (ok) FUnitLineTables[Utf8UpperCase(unitName)].insert(line);
}

bool TzqScript::IsExecutableLine(int line, const QString& unitName) const {
  // Unit names are matched in upper case, as they were stored. A unit with no table has no
  // executable lines.
  const auto it = FUnitLineTables.find(Utf8UpperCase(unitName));
  return it != FUnitLineTables.end() && it->second.contains(line);
}
