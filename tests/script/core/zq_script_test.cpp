/*
 * Checks the script object itself: its table of named items, the chain of parent scripts, the line
 * hook and how a block runs its statements. A lookup starts in the script's own table and goes on
 * to the parents, while FindLocal stops at the first. Items carry the OwnerTag that was set when
 * they were added, and the clearing calls choose by it what goes and what stays. RunLine finds its
 * hook along the same parent chain.
 */
#include <gtest/gtest.h>

#include "script/core/zq_iinterpreter.h"
#include "script/core/zq_istatement.h"
#include "tests/script/zq_test_util.h"

namespace {

using ScriptPtr = Owned<TzqScript>;

ScriptPtr NewScript() { return ScriptPtr(kbo::Create<TzqScript>(nullptr)); }

// A module as the libraries make them: it registers a constant meanwhile.
class TestModule : public TzqRTTIModule {
 public:
  // The constant is added while the module is still being constructed, so it gets whatever tag the
  // caller has set by then.
  explicit TestModule(TzqScript* script) : TzqRTTIModule(script) {
    script->AddConst(QStringLiteral("ModuleConst"), QStringLiteral("Integer"), 7);
  }
};

// The tag has to be set before the module is created, because its constructor already adds an
// item, and reset afterwards so that later items do not count as the modules'.
void AddModule(TzqScript& s) {
  s.OwnerTag = TzqScript::ModuleTag();
  s.AddItem(QString(), kbo::Create<TestModule>(&s));
  s.OwnerTag = nullptr;
}

// Lists the names in table order, skipping items that are not variables, such as module entries.
QStringList Names(const TzqScript& s) {
  QStringList names;
  for (int i = 0; i < s.Count(); ++i)
    if (auto* v = kbo::As<TzqCustomVariable>(s.Items(i))) names << v->Name;
  return names;
}

TEST(ZqScript, PublishedPropertiesAndDefaults) {
  ScriptPtr s = NewScript();
  EXPECT_EQ(s->SyntaxType(), "PascalScript");
  EXPECT_EQ(s->UnitFolders()->Count(), 1);
  EXPECT_EQ(s->RootStatement()->Count(), 0);
  const kbo::ClassInfo& info = TzqScript::StaticClassInfo();
  QStringList published;
  for (const auto& p : info.Properties()) published << p->Name;
  for (const char* name : {"Lines", "SyntaxType", "OnGetILUnit", "OnGetUnit", "OnRunLine", "OnGetVarValue"})
    EXPECT_TRUE(published.contains(QLatin1String(name))) << name;
  TStringList lines;
  lines.Add(QStringLiteral("begin end."));
  // SetLines copies the text, so the caller may clear or free its own list.
  s->SetLines(&lines);
  lines.Clear();
  EXPECT_EQ(s->Lines()->Count(), 1);  // a copy
}

TEST(ZqScript, LookupFindsTheNewestOfEqualNamesAndWalksTheParents) {
  ScriptPtr parent = NewScript();
  ScriptPtr child = NewScript();
  child->SetParent(parent.get());
  // Two names that differ only in case are equal to the lookup. AddItem keeps both, and the newer
  // one hides the older.
  auto* first = kbo::Create<TzqVariable>(QStringLiteral("x"), fvtInt, QStringLiteral("Integer"));
  auto* second = kbo::Create<TzqVariable>(QStringLiteral("X"), fvtInt, QStringLiteral("Integer"));
  child->AddItem(first->Name, first);
  child->AddItem(second->Name, second);
  EXPECT_EQ(child->Count(), 2);
  EXPECT_EQ(child->FindLocal(QStringLiteral("x")), second);

  parent->AddVariable(QStringLiteral("p"), QStringLiteral("Variant"), 1);
  EXPECT_EQ(child->FindLocal(QStringLiteral("P")), nullptr);
  ASSERT_NE(child->Find(QStringLiteral("P")), nullptr);
  // Known in the parent: a child does not register it again.
  child->AddVariable(QStringLiteral("p"), QStringLiteral("Variant"), 2);
  EXPECT_EQ(child->FindLocal(QStringLiteral("p")), nullptr);
  EXPECT_EQ(child->Variables(QStringLiteral("p")).AsInteger(), 1);
  // Reading an unknown name gives null instead of an exception.
  EXPECT_TRUE(child->Variables(QStringLiteral("none")).IsNull());
  // The write reaches the variable where Find meets it, in the parent, and makes no copy in the
  // child.
  child->SetVariables(QStringLiteral("p"), 5);
  EXPECT_EQ(parent->Variables(QStringLiteral("p")).AsInteger(), 5);
  // Writing an unknown name creates a Variant variable in the script that was asked.
  child->SetVariables(QStringLiteral("fresh"), QStringLiteral("v"));
  EXPECT_EQ(child->FindLocal(QStringLiteral("FRESH"))->TypeName, "Variant");

  // Names compare without Unicode case for national letters too.
  child->AddVariable(QStringLiteral("\u00e4pfel"), QStringLiteral("Variant"), 3);
  EXPECT_NE(child->FindLocal(QStringLiteral("\u00c4PFEL")), nullptr);

  // Remove only takes the item out of the table. The older x becomes visible again, and the test
  // has to free the removed one itself.
  child->Remove(second);
  EXPECT_EQ(child->FindLocal(QStringLiteral("x")), first);
  EXPECT_THROW(child->Remove(second), EListError);
  TObject::Free(second);
}

TEST(ZqScript, ALookupRepeatedByTheSameNameSeesEveryChangeOfTheItems) {
  // An event's procedure is looked up by its name again and again.
  ScriptPtr s = NewScript();
  const QString name = QStringLiteral("Handler");
  // Starts with a miss on purpose: an answer of "not found" that was remembered would hide the
  // variable added next.
  EXPECT_EQ(s->FindLocal(name), nullptr);
  s->AddVariable(name, QStringLiteral("Variant"), 1);
  TzqCustomVariable* first = s->FindLocal(name);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(s->FindLocal(name), first);
  auto* newer = kbo::Create<TzqVariable>(name, fvtInt, QStringLiteral("Integer"));
  s->AddItem(name, newer);
  EXPECT_EQ(s->FindLocal(name), newer);
  s->Remove(newer);
  // The item is really freed here, so an answer remembered from before would point to released
  // memory.
  TObject::Free(newer);
  EXPECT_EQ(s->FindLocal(name), first);
  s->Clear();
  EXPECT_EQ(s->FindLocal(name), nullptr);
  s->AddVariable(name, QStringLiteral("Variant"), 2);
  EXPECT_NE(s->FindLocal(name), nullptr);
  // A null tag stands for the items added without an owner, which includes this variable.
  s->ClearItems(nullptr);
  EXPECT_EQ(s->FindLocal(name), nullptr);
}

TEST(ZqScript, ItemsStaySortedByName) {
  ScriptPtr s = NewScript();
  for (const char* name : {"delta", "Alpha", "charlie", "bravo"})
    s->AddVariable(QLatin1String(name), QStringLiteral("Variant"), 0);
  EXPECT_EQ(Names(*s), (QStringList{"Alpha", "bravo", "charlie", "delta"}));
}

// Each case registers the same name twice in a fresh script. Constants, variables and types leave
// the first entry alone, while enumerations, sets and methods add a second one.
TEST(ZqScript, UnlessKnownForConstantsVariablesAndTypesNotForEnumerations) {
  const struct {
    const char* what;
    std::function<void(TzqScript&)> add;
    int entries;  // entries named "Name" after registering twice
  } cases[] = {
      {"const", [](TzqScript& s) { s.AddConst(QStringLiteral("Name"), QStringLiteral("Integer"), 1); }, 1},
      {"variable", [](TzqScript& s) { s.AddVariable(QStringLiteral("Name"), QStringLiteral("Integer"), 1); },
       1},
      {"type", [](TzqScript& s) { s.AddType(QStringLiteral("Name"), fvtInt); }, 1},
      {"enum", [](TzqScript& s) { s.AddEnum(QStringLiteral("Name"), QStringLiteral("nA")); }, 2},
      {"enum set", [](TzqScript& s) { s.AddEnumSet(QStringLiteral("Name"), QStringLiteral("nA")); }, 2},
      {"method",
       [](TzqScript& s) {
         // The entry is named by the declaration text: "procedure Name" is found as Name.
         s.AddMethod(QStringLiteral("procedure Name"), [](TObject*, const kbo::ClassInfo*, const QString&,
                                                          TzqMethodHelper*) { return Variant(0); });
       },
       2},
  };
  for (const auto& c : cases) {
    ScriptPtr s = NewScript();
    c.add(*s);
    c.add(*s);
    EXPECT_EQ(Names(*s).count(QStringLiteral("Name")), c.entries) << c.what;
  }
}

TEST(ZqScript, EnumerationsCountFromZeroOrDouble) {
  ScriptPtr s = NewScript();
  // Members may be split by commas, blanks or both, and no empty member comes of it: this text
  // gives a, b and c with 0, 1 and 2.
  s->AddEnum(QStringLiteral("TAlign"), QStringLiteral("a ,b,  c"));
  // Set members take one bit each, 1, 2 and 4, so that adding them combines them.
  s->AddEnumSet(QStringLiteral("TStyles"), QStringLiteral("fsBold, fsItalic fsUnderline"));
  const std::pair<const char*, int> values[] = {{"a", 0},      {"b", 1},        {"c", 2},
                                                {"fsBold", 1}, {"fsItalic", 2}, {"fsUnderline", 4}};
  for (const auto& [name, value] : values) {
    TzqCustomVariable* item = s->Find(QLatin1String(name));
    ASSERT_NE(item, nullptr) << name;
    EXPECT_EQ(item->GetValue().AsInteger(), value) << name;
    EXPECT_EQ(item->Typ, fvtEnum);
    EXPECT_TRUE(item->IsReadOnly);
  }
  EXPECT_EQ(s->Find(QStringLiteral("a"))->TypeName, "TAlign");
  // The type's name is an item of its own next to its members.
  EXPECT_EQ(s->Find(QStringLiteral("TAlign"))->Typ, fvtEnum);
}

TEST(ZqScript, ModulesAndTheirItemsAreNotLocalNamesAndSurviveClear) {
  ScriptPtr s = NewScript();
  AddModule(*s);
  EXPECT_EQ(s->FindLocal(QString()), nullptr);  // the module's entry
  EXPECT_EQ(s->Find(QStringLiteral("ModuleConst"))->OwnerTag, TzqScript::ModuleTag());
  s->AddVariable(QStringLiteral("user"), QStringLiteral("Variant"), 1);
  s->RootStatement()->Add(kbo::Create<TzqStatement>(s.get(), QString(), QStringLiteral("1:1")));
  s->AddExecutableLine(QString(), QStringLiteral("1:1"));
  s->ErrorMsg = QStringLiteral("old");
  s->Clear();
  // The module's entry and its constant are what is left.
  EXPECT_EQ(s->Count(), 2);
  EXPECT_NE(s->Find(QStringLiteral("ModuleConst")), nullptr);
  EXPECT_EQ(s->Find(QStringLiteral("user")), nullptr);
  EXPECT_EQ(s->RootStatement()->Count(), 0);
  EXPECT_FALSE(s->IsExecutableLine(1));
  EXPECT_TRUE(s->ErrorMsg.isEmpty());
}

TEST(ZqScript, ClearItemsRemovesOnlyWhatTheOwnerAdded) {
  ScriptPtr s = NewScript();
  // Both tags hold 0; they differ by address, which is all the comparison may go by.
  const int report = 0, other = 0;
  s->OwnerTag = &report;
  for (const char* name : {"r1", "r2", "r3"})
    s->AddVariable(QLatin1String(name), QStringLiteral("Variant"), 0);
  s->OwnerTag = &other;
  s->AddConst(QStringLiteral("o1"), QStringLiteral("Variant"), 0);
  s->OwnerTag = nullptr;
  s->AddType(QStringLiteral("untagged"), fvtInt);
  s->ErrorMsg = QStringLiteral("kept");
  // Unlike Clear, this leaves the error message and other owners' items as they are.
  s->ClearItems(&report);
  EXPECT_EQ(Names(*s), (QStringList{"o1", "untagged"}));
  EXPECT_EQ(s->ErrorMsg, "kept");
  // Null does not mean everything: only the untagged type goes, and o1 stays with its owner.
  s->ClearItems(nullptr);
  EXPECT_EQ(Names(*s), (QStringList{"o1"}));
}

TEST(ZqScript, ExecutableLinesPerUnit) {
  ScriptPtr s = NewScript();
  s->AddExecutableLine(QString(), QStringLiteral("3:5"));
  s->AddExecutableLine(QString(), QStringLiteral("3:9"));
  s->AddExecutableLine(QStringLiteral("Lib"), QStringLiteral("12:1"));
  EXPECT_TRUE(s->IsExecutableLine(3));
  EXPECT_FALSE(s->IsExecutableLine(4));
  EXPECT_FALSE(s->IsExecutableLine(12));
  EXPECT_TRUE(s->IsExecutableLine(12, QStringLiteral("LIB")));
  EXPECT_EQ(s->UnitLineTables().at(QString()).size(), 1u);
}

TEST(ZqScript, RunLineCallsTheNearestHookWithTheStatementsScript) {
  ScriptPtr parent = NewScript();
  ScriptPtr child = NewScript();
  child->SetParent(parent.get());
  child->RunLine(QString(), QStringLiteral("1:1"));  // no hook: nothing happens
  TzqScript* sender = nullptr;
  QString where;
  // The hook sits on the parent, but the sender it gets is the script whose line runs.
  parent->SetOnRunLine([&](TzqScript* s, const QString& unit, const QString& pos) {
    sender = s;
    where = unit + '@' + pos;
  });
  child->RunLine(QStringLiteral("u"), QStringLiteral("2:3"));
  EXPECT_EQ(sender, child.get());
  EXPECT_EQ(where, "u@2:3");
}

// The hook each script reaches is kept current whichever link of the chain
// changes: handlers set or cleared above, parents set, changed or freed.
TEST(ZqScript, RunLineFollowsChangesAnywhereInTheChain) {
  ScriptPtr top = NewScript();
  ScriptPtr middle = NewScript();
  ScriptPtr child = NewScript();
  QStringList calls;
  const auto hook = [&](const char* name) {
    // The name is captured by value, as each hook outlives the call that makes it; calls is shared
    // by all of them.
    return [&calls, name](TzqScript*, const QString&, const QString&) { calls << name; };
  };
  const auto runLine = [&] { child->RunLine(QString(), QStringLiteral("1:1")); };
  child->SetParent(middle.get());
  // The new link has to reach scripts below it as well, or the child would never see the hook of
  // top.
  middle->SetParent(top.get());  // linked above the child after it was
  top->SetOnRunLine(hook("top"));
  runLine();
  middle->SetOnRunLine(hook("middle"));
  runLine();
  // With its own hook cleared, middle passes the line on to top again.
  middle->SetOnRunLine(nullptr);
  runLine();
  child->SetParent(top.get());
  // The child now hangs directly under top, so a hook set on middle must not affect it.
  middle->SetOnRunLine(hook("middle"));
  runLine();
  child->SetParent(middle.get());
  middle.reset();  // the child loses its parent, not into freed memory
  EXPECT_EQ(child->Parent(), nullptr);
  // No parent and no hook: this run records nothing, which leaves four calls from five runs.
  runLine();
  EXPECT_EQ(calls, QStringList({"top", "middle", "top", "top"}));
}

// A statement that counts its runs, may ask for a stop and passes a jump on.
class FlagStatement : public TzqStatement {
 public:
  // The three statements of a block count into one counter of the test, held by reference.
  FlagStatement(TzqScript* program, TzqFlow flow, bool stops, int& runs)
      : TzqStatement(program, QString(), QString()), FFlow(flow), FStops(stops), FRuns(runs) {}
  TzqFlow Execute() override {
    ++FRuns;
    // A stop is asked for through the program's flag, apart from the returned flow, which may
    // still be Next.
    if (FStops) Program->Terminated = true;
    return FFlow;
  }

 private:
  const TzqFlow FFlow;
  const bool FStops;
  int& FRuns;
};

// Three statements run in a row and the second one decides. With a plain Next all three run; a
// jump or a stop ends the block after two; a stop already asked for lets none run.
TEST(ZqScript, ABlockStopsOnAJumpOrAStop) {
  const struct {
    TzqFlow flow;  // of the second statement
    bool stops;    // the second statement asks for a stop
    bool terminatedBefore;
    int runs;
  } cases[] = {
      {TzqFlow::Next, false, false, 3},     {TzqFlow::Break, false, false, 2},
      {TzqFlow::Continue, false, false, 2}, {TzqFlow::Exit, false, false, 2},
      {TzqFlow::Next, true, false, 2},      {TzqFlow::Next, false, true, 0},
  };
  for (const auto& c : cases) {
    ScriptPtr s = NewScript();
    int runs = 0;
    TzqStatement* block = s->RootStatement();
    block->Add(kbo::Create<FlagStatement>(s.get(), TzqFlow::Next, false, runs));
    block->Add(kbo::Create<FlagStatement>(s.get(), c.flow, c.stops, runs));
    block->Add(kbo::Create<FlagStatement>(s.get(), TzqFlow::Next, false, runs));
    s->Terminated = c.terminatedBefore;
    // The block returns the jump unchanged so that an enclosing statement can act on it. When it
    // was stopped beforehand it returns Next, as no statement ran.
    EXPECT_EQ(block->Execute(), c.terminatedBefore ? TzqFlow::Next : c.flow);
    EXPECT_EQ(runs, c.runs);
  }
}

}  // namespace
