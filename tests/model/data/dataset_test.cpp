/*
 * Tests datasets for record navigation, naming, field and alias lookup, XML persistence and lookup
 * in the global list, and databases for their connection events. The tests share a fixture that
 * owns what Make returns; objects created directly under a page belong to that page's report and
 * go with it. Navigation tests mostly start from a range limited by a count and compare record
 * number and end flag after each move. The list tests look only at their own objects, because the
 * global list can hold datasets from elsewhere.
 */
#include <gtest/gtest.h>

#include "model/data/kboDataSet.h"
#include "model/data/kboGlobalDataSetList.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/xml/kboXMLSerializer.h"
#include "tests/model/test_doubles.h"

namespace {

// Makes objects and frees them at the end of the test, last made first.
class DataSets : public ::testing::Test {
 protected:
  // An owner has to be made before the objects it owns, so going backwards frees an owned object
  // before its owner and no pointer is freed twice.
  void TearDown() override {
    for (auto it = made.rbegin(); it != made.rend(); ++it) TObject::Free(*it);
  }
  // Use this only for objects that nothing else frees and that the test does not free itself. A
  // child of a page goes with its report and is made with kbo::Create instead.
  template <class T>
  T* Make(TComponent* owner = nullptr) {
    T* obj = kbo::Create<T>(owner);
    made.push_back(obj);
    return obj;
  }
  // Gives records 0 to count - 1. Both range calls are needed, since the count has an effect only
  // while the range end is reCount.
  TkboUserDataSet* Counted(int count) {
    auto* ds = Make<TkboUserDataSet>();
    ds->SetRangeEnd(reCount);
    ds->SetRangeEndCount(count);
    return ds;
  }
  std::vector<TObject*> made;
};

// One step of a walk and what follows it.
struct Step {
  // "First", "Next" or "Prior"; other text moves nothing, so such a step only checks the current
  // state.
  const char* op;
  int recNo;
  bool eof;
};

// A mismatch is reported and the walk goes on, so one wrong move can show up as several failures;
// the first one is the cause.
void Walk(TkboDataSet* ds, std::initializer_list<Step> steps) {
  for (const Step& s : steps) {
    const QString op = QString::fromLatin1(s.op);
    if (op == "First") ds->First();
    if (op == "Next") ds->Next();
    if (op == "Prior") ds->Prior();
    EXPECT_EQ(ds->RecNo(), s.recNo) << s.op;
    EXPECT_EQ(ds->Eof(), s.eof) << s.op << " at " << s.recNo;
  }
}

TEST_F(DataSets, ACountedRangeEndsOnItsLastRecord) {
  TkboUserDataSet* ds = Counted(3);
  // With a count of 3 the records are 0 to 2. The third Next would reach 3, so the dataset stays
  // on 2 and only the end flag changes.
  Walk(ds, {{"First", 0, false},
            {"Next", 1, false},
            {"Next", 2, false},
            {"Next", 2, true},
            {"Next", 2, true},
            {"Prior", 1, true},  // the end flag stays until First or Next
            {"First", 0, false}});
  EXPECT_EQ(ds->RecordCount(), 3);
  // The count of 3 is still set, but RecordCount reports it only for a range from rbFirst to
  // reCount. Changing either end gives 0.
  ds->SetRangeBegin(rbCurrent);
  EXPECT_EQ(ds->RecordCount(), 0);
  ds->SetRangeBegin(rbFirst);
  ds->SetRangeEnd(reLast);
  EXPECT_EQ(ds->RecordCount(), 0);
}

TEST_F(DataSets, AnEmptyCountedRangeIsAtItsEndAtOnce) {
  TkboUserDataSet* ds = Counted(0);
  // Next at a counted end leaves the record at count - 1, which is 0 - 1 = -1 here. A caller must
  // not take the record number of an empty range for an index.
  Walk(ds, {{"First", 0, true}, {"Next", -1, true}});
}

TEST_F(DataSets, NavigationEventsFireExceptAtACountedEnd) {
  TkboUserDataSet* ds = Counted(2);
  QStringList calls;
  ds->OnFirst = [&](TObject* s) { calls << (s == ds ? "First" : "?"); };
  ds->OnNext = [&](TObject*) { calls << "Next"; };
  ds->OnPrior = [&](TObject*) { calls << "Prior"; };
  ds->OnOpen = [&](TObject*) { calls << "Open"; };
  ds->OnClose = [&](TObject*) { calls << "Close"; };
  ds->Open();
  ds->First();
  ds->Next();
  ds->Next();  // past the count: no OnNext
  // Reaching the counted end silences only OnNext; a Prior from there still fires its event.
  ds->Prior();
  ds->Close();
  EXPECT_EQ(calls, QStringList({"Open", "First", "Next", "Prior", "Close"}));
}

// A move whose event raises (a forward-only source refusing Prior, a
// handler failing to fetch) leaves the record where it was, so that the
// engine's dropped Prior at a group change does not shift the records.
TEST_F(DataSets, AMoveWhoseEventRaisesLeavesTheRecordWhereItWas) {
  TkboUserDataSet* ds = Counted(3);
  ds->OnGetValue = [](const QString&, Variant&) { throw Exception(QStringLiteral("no value")); };
  ds->First();
  ds->Next();
  ds->Next();
  ds->Next();  // at the counted end: the end flag is set
  // Reading a value is no move, so a failing read must leave the record at 2.
  EXPECT_THROW(ds->GetValue(QStringLiteral("x")), Exception);
  EXPECT_EQ(ds->RecNo(), 2);
  const auto fails = [](TObject*) { throw Exception(QStringLiteral("forward only")); };
  ds->OnPrior = fails;
  EXPECT_THROW(ds->Prior(), Exception);
  EXPECT_EQ(ds->RecNo(), 2);
  EXPECT_TRUE(ds->Eof());
  ds->OnPrior = nullptr;
  // This Prior succeeds and goes from 2 to 1. The end flag is still set, which the failing Next
  // below depends on.
  ds->Prior();
  ds->OnNext = fails;
  // A Next that succeeds from here goes to 2 and clears the end flag, so after the exception both
  // have to be back at 1 and true.
  EXPECT_THROW(ds->Next(), Exception);
  EXPECT_EQ(ds->RecNo(), 1);
  EXPECT_TRUE(ds->Eof()) << "the end flag is back as well";
  ds->OnFirst = fails;
  // A First that succeeds would go to 0; staying on 1 shows that the failed one was undone.
  EXPECT_THROW(ds->First(), Exception);
  EXPECT_EQ(ds->RecNo(), 1);
  // Moves that succeed go on as before.
  ds->OnNext = ds->OnFirst = nullptr;
  Walk(ds, {{"Next", 2, false}, {"First", 0, false}});
}

TEST_F(DataSets, OnCheckEOFHasTheLastWord) {
  struct Case {
    TkboRangeEnd rangeEnd;
    bool answer;
    bool given;  // the value the handler receives after First
  };
  // The handler receives false after First for an open end too, although such a dataset counts as
  // ended when it has no handler.
  for (const Case c : {Case{reCount, true, false}, Case{reLast, true, false}, Case{reLast, false, false}}) {
    TkboUserDataSet* ds = Counted(5);
    ds->SetRangeEnd(c.rangeEnd);
    // Starts as the opposite of the expected value, so that a handler that is not called fails the
    // test.
    bool received = !c.given;
    // Refers to variables of this loop pass, so the dataset must not be moved or asked for its end
    // once the pass is over.
    ds->OnCheckEOF = [&](TObject*, bool& eof) {
      received = eof;
      eof = c.answer;
    };
    ds->First();
    EXPECT_EQ(ds->Eof(), c.answer);
    EXPECT_EQ(received, c.given);
  }
  // One that says no keeps a counted range going past its count.
  TkboUserDataSet* ds = Counted(1);
  bool received = false;
  ds->OnCheckEOF = [&](TObject*, bool& eof) {
    received = eof;
    eof = false;
  };
  // With a count of 1, First is on record 0 and Next passes the last one. The handler is then
  // given true, and its false is what Eof returns.
  ds->First();
  ds->Next();
  EXPECT_FALSE(ds->Eof());
  EXPECT_TRUE(received);
}

// A dataset whose end is not counted and that has no OnCheckEOF could never
// end; a walk over it must still stop.
TEST_F(DataSets, AWalkOverAnOpenEndStops) {
  auto records = [](TkboDataSet* ds) {
    int n = 0;
    // The limit turns a walk without an end into a wrong result of 1000 instead of a test that
    // hangs.
    for (ds->First(); !ds->Eof() && n < 1000; ds->Next()) ++n;
    return n;
  };
  for (TkboRangeEnd end : {reLast, reCurrent}) {
    auto* ds = Make<TkboUserDataSet>();
    ds->SetRangeEnd(end);
    // Without a handler an open end is reached at once, so First already sets the end flag and no
    // record is visited.
    EXPECT_EQ(records(ds), 0) << end;
    // Records 0 to 3 are counted and the walk stops on 4, which gives 4 records.
    ds->OnCheckEOF = [ds](TObject*, bool& eof) { eof = ds->RecNo() >= 4; };
    EXPECT_EQ(records(ds), 4) << end;
  }
}

TEST_F(DataSets, UserNameRefusesBlankNames) {
  auto* ds = Make<TkboUserDataSet>();
  // Spaces around a name are kept; only a name that is blank as a whole is refused.
  ds->SetUserName(QStringLiteral(" Customers "));
  EXPECT_EQ(ds->UserName(), " Customers ");
  for (const char* bad : {"", "   ", "\t"}) {
    // A plain exception check would not see the message, so the test catches the exception itself
    // and fails by hand when none comes.
    try {
      ds->SetUserName(QString::fromLatin1(bad));
      ADD_FAILURE() << "accepted '" << bad << "'";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Invalid property value");
    }
    EXPECT_EQ(ds->UserName(), " Customers ");
  }
}

TEST_F(DataSets, UserNameFollowsARenameWhileItMatchesTheName) {
  auto* report = Make<TkboReport>();
  auto* page = kbo::Create<TkboPage>(report);
  auto* ds = kbo::Create<TkboUserDataSet>(page);
  // An empty UserName takes the first name the dataset is given.
  ds->SetName(QStringLiteral("Data1"));
  EXPECT_EQ(ds->UserName(), "Data1");
  // Equality with the old name is not enough: UserName is Data1, the new name is Data2, and
  // UserName stays. A rename therefore does not break what refers to the dataset by its user name.
  ds->SetName(QStringLiteral("Data2"));
  EXPECT_EQ(ds->Name(), "Data2");
  EXPECT_EQ(ds->UserName(), "Data1");
  ds->SetUserName(QStringLiteral("Data2"));
  ds->SetName(QStringLiteral("Data3"));
  EXPECT_EQ(ds->UserName(), "Data2");

  // A change of letter case only keeps the name, yet sets UserName.
  auto* other = kbo::Create<TkboUserDataSet>(page);
  // The second call leaves Name at Orders1, which UserName still equals, so UserName takes the
  // text that was passed in, ORDERS1.
  other->SetName(QStringLiteral("Orders1"));
  other->SetName(QStringLiteral("ORDERS1"));
  EXPECT_EQ(other->Name(), "Orders1");
  EXPECT_EQ(other->UserName(), "ORDERS1");
}

TEST_F(DataSets, UserDataSetValuesComeFromTheEventsInTurn) {
  auto* ds = Make<TkboUserDataSet>();
  // With neither event assigned the value is Null, and its display text is empty rather than an
  // error.
  EXPECT_TRUE(ds->GetValue(QStringLiteral("x")).IsNull());
  EXPECT_EQ(ds->GetDisplayText(QStringLiteral("x")), "");

  QStringList seen;
  ds->OnGetValue = [&](const QString& name, Variant& v) {
    seen << "old:" + VarToStr(v);
    v = name + "!";
  };
  EXPECT_EQ(ds->GetValue(QStringLiteral("a")).AsString(), "a!");
  // Runs after OnGetValue and receives the value that one left, so it can refine or replace it.
  ds->OnNewGetValue = [&](TObject* sender, const QString& name, Variant& v) {
    seen << "new:" + VarToStr(v);
    if (sender == ds) v = 42;
  };
  EXPECT_EQ(ds->GetValue(QStringLiteral("a")).AsInteger(), 42);
  // The display text asks both events, each from Null.
  EXPECT_EQ(ds->GetDisplayText(QStringLiteral("b")), "42");
  // The first read logs one entry and the second two, where the newer event sees a!. The display
  // text logs the last two, and there the newer event starts empty instead of seeing b!.
  EXPECT_EQ(seen, QStringList({"old:", "old:", "new:a!", "old:", "new:"}));
}

TEST_F(DataSets, FieldsAreCopiedAndFoundWithoutLetterCase) {
  auto* ds = Make<TkboUserDataSet>();
  TStringList given;
  given.SetText(QStringLiteral("Id\nName\nStraße"));
  ds->SetFields(&given);
  // Emptying the source shows that SetFields took a copy; the caller keeps its own list and may
  // change or free it.
  given.Clear();
  EXPECT_EQ(ds->FieldsCount(), 3);
  EXPECT_TRUE(ds->HasField(QStringLiteral("NAME")));
  // The letter ß has no single capital in this comparison and has to match itself while the
  // letters around it are folded.
  EXPECT_TRUE(ds->HasField(QStringLiteral("STRAßE")));
  // The whole name has to match; the start of one is not enough.
  EXPECT_FALSE(ds->HasField(QStringLiteral("Nam")));
  TStringList list;
  // GetFieldList must replace what the list holds, so an old entry may not survive.
  list.Add(QStringLiteral("stale"));
  ds->GetFieldList(list);
  EXPECT_EQ(list.Text(), "Id\nName\nStraße\n");
  // The base dataset has no fields.
  auto* plain = Make<TkboCustomDBDataSet>();
  EXPECT_FALSE(plain->HasField(QStringLiteral("Id")));
  EXPECT_EQ(plain->FieldsCount(), 0);
}

TEST_F(DataSets, AliasesTranslateBothWays) {
  auto* ds = Make<TkboCustomDBDataSet>();
  // Each line is field=alias, and a line without an equals sign defines no alias. CustName and
  // City share an alias, for which the first line wins.
  ds->FieldAliases()->SetText(
      QStringLiteral("NoAlias\nCustName=Customer Name\nStreet=Οδός\nCity=Customer Name"));
  struct Case {
    const char* given;
    const char* field;  // ConvertAlias
    const char* alias;  // GetAlias
  };
  for (const Case c : {
           Case{"customer name", "CustName", "customer name"},
           Case{"CUSTNAME", "CUSTNAME", "Customer Name"},
           Case{"ΟΔΌΣ", "Street", "ΟΔΌΣ"},  // final sigma folds to sigma
           Case{"Unlisted", "Unlisted", "Unlisted"},
           Case{"NoAlias", "NoAlias", "NoAlias"},
       }) {
    // The table holds Greek letters, so reading it as Latin-1 would break the comparison.
    const QString given = QString::fromUtf8(c.given);
    // ConvertAlias goes from alias to field and GetAlias from field to alias. Text that matches
    // nothing comes back as given, with its letter case: CUSTNAME is a field and no alias, so
    // ConvertAlias returns it unchanged.
    EXPECT_EQ(ds->ConvertAlias(given), QString::fromUtf8(c.field)) << c.given;
    EXPECT_EQ(ds->GetAlias(given), QString::fromUtf8(c.alias)) << c.given;
  }
}

TEST_F(DataSets, PublishedStateSurvivesTheSerializer) {
  auto* ds = Counted(7);
  ds->SetRangeBegin(rbCurrent);
  ds->SetEnabled(false);
  ds->SetUserName(QStringLiteral("Übersicht"));
  ds->Fields()->SetText(QStringLiteral("A\nB"));
  TkboXMLSerializer serializer(nullptr);
  const QByteArray text = serializer.ObjToXML(ds);
  // A fresh object is the target, so the values set above can reach it only through the text.
  auto* copy = Make<TkboUserDataSet>();
  serializer.XMLToObj(text, copy);
  EXPECT_EQ(copy->RangeBegin(), rbCurrent);
  EXPECT_EQ(copy->RangeEnd(), reCount);
  EXPECT_EQ(copy->RangeEndCount(), 7);
  EXPECT_FALSE(copy->Enabled());
  EXPECT_EQ(copy->UserName(), "Übersicht");
  EXPECT_EQ(copy->Fields()->Text(), "A\nB\n");
  // Only database datasets publish the data-source switches.
  auto* db = Make<TkboCustomDBDataSet>();
  db->SetOpenDataSource(false);
  db->SetCloseDataSource(true);
  EXPECT_TRUE(serializer.ObjToXML(db).contains("OpenDataSource=\"0\""));
  EXPECT_TRUE(serializer.ObjToXML(db).contains("CloseDataSource=\"1\""));
  // Both switch names contain this text, so its absence rules out both at once.
  EXPECT_FALSE(serializer.ObjToXML(ds).contains("DataSource"));
}

// ---- The global list -------------------------------------------------------

TEST_F(DataSets, FindDataSetPrefersTheAskingReport) {
  auto* report1 = Make<TkboReport>();
  auto* report2 = Make<TkboReport>();
  auto* orders1 = kbo::Create<TkboUserDataSet>(kbo::Create<TkboPage>(report1));
  auto* orders2 = kbo::Create<TkboUserDataSet>(kbo::Create<TkboPage>(report2));
  auto* loose = Make<TkboUserDataSet>();
  auto* given = Make<TkboUserDataSet>();
  orders1->SetUserName(QStringLiteral("Orders"));
  orders2->SetUserName(QStringLiteral("Orders"));
  loose->SetUserName(QStringLiteral("Loose"));
  auto* form = Make<TkboPage>();  // an owner that is no report

  // Names match without regard to case, and among equal names the one in the asking report wins
  // over list order.
  EXPECT_EQ(kboFindDataSet(given, "orders", report1), orders1);
  EXPECT_EQ(kboFindDataSet(given, "ORDERS", report2), orders2);
  EXPECT_EQ(kboFindDataSet(given, "Orders", form), orders1);  // the first listed
  EXPECT_EQ(kboFindDataSet(given, "loose", report2), loose);  // belongs to no report
  // The first argument is the fallback. It comes back when there is no owner to search for, even
  // though an Orders exists, and when the name is not found; an empty name gives null instead.
  EXPECT_EQ(kboFindDataSet(given, "Orders", nullptr), given);
  EXPECT_EQ(kboFindDataSet(given, "Missing", report1), given);
  EXPECT_EQ(kboFindDataSet(given, "", report1), nullptr);
}

TEST_F(DataSets, DataSetListHoldsEnabledNamedDataSetsInListOrder) {
  auto* a = Make<TkboUserDataSet>();
  auto* unnamed = Make<TkboUserDataSet>();
  auto* disabled = Make<TkboUserDataSet>();
  auto* b = Make<TkboUserDataSet>();
  a->SetUserName(QStringLiteral("A"));
  disabled->SetUserName(QStringLiteral("Off"));
  disabled->SetEnabled(false);
  b->SetUserName(QStringLiteral("B"));
  TStringList list;
  list.Add(QStringLiteral("stale"));
  kboGetDataSetList(list);
  // Other datasets may live in the list; ours come in order, the others not.
  QStringList ours;
  for (int i = 0; i < list.Count(); ++i) {
    // Datasets are told apart by object and not by text, as one from elsewhere could have the same
    // user name.
    TObject* obj = list.GetObject(i);
    EXPECT_NE(obj, unnamed);
    EXPECT_NE(obj, disabled);
    if (obj == a || obj == b) ours << list.Get(i);
  }
  EXPECT_EQ(ours, QStringList({"A", "B"}));
  // The list is emptied before it is filled, so callers can pass one that was used before.
  EXPECT_EQ(list.IndexOf(QStringLiteral("stale")), -1);
}

// ---- Databases --------------------------------------------------------------

class TTestDatabase : public TkboCustomDatabase {
 public:
  using TkboCustomDatabase::DoAfterDisconnect;
  using TkboCustomDatabase::DoBeforeConnect;
  using TkboCustomDatabase::TkboCustomDatabase;
};

TEST_F(DataSets, DatabasesTellTheirReportAboutConnections) {
  auto* report = Make<TkboReport>();
  // The database sits on a page, so it has to find the report through its owners.
  auto* db = kbo::Create<TTestDatabase>(kbo::Create<TkboPage>(report));
  bool connected = true;
  db->DoBeforeConnect(connected);  // no handler: nothing changes
  EXPECT_TRUE(connected);
  QStringList calls;
  report->OnBeforeConnect = [&](TObject* sender, bool& flag) {
    calls << (sender == db ? "before" : "?");
    // The handler's answer travels back through the reference, which lets a report refuse or take
    // over a connection.
    flag = false;
  };
  report->OnAfterDisconnect = [&](TObject* sender) { calls << (sender == db ? "after" : "?"); };
  db->DoBeforeConnect(connected);
  db->DoAfterDisconnect();
  EXPECT_FALSE(connected);
  EXPECT_EQ(calls, QStringList({"before", "after"}));
  // Without a report nobody is told.
  auto* alone = Make<TTestDatabase>();
  // Set again because the handler above left it false; only then does a true afterwards show that
  // nobody changed it.
  connected = true;
  alone->DoBeforeConnect(connected);
  EXPECT_TRUE(connected);
  EXPECT_EQ(calls.size(), 2);
}

}  // namespace
