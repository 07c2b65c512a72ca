// The report library of scripts: its constants and enumerations, its class
// registrations, and what the members of the report's objects, datasets,
// collections, engine and outline do when a script calls them.
#include <QLabel>
#include <QLineEdit>

#include "model/data/kboDialogComponent.h"
#include "model/report/kboPreviewOptions.h"
#include "model/report/kboStyles.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboClassBuilder.h"
#include "script/core/zq_iclasses.h"
#include "script/core/zq_iitems.h"
#include "script/core/zq_iobjects.h"
#include "tests/model/scriptreport/report_library_fixture.h"
#include "tests/model/test_drawtext.h"

namespace {

// A dialog control around a widget.
template <class W>
class TScriptControl : public TkboDialogControl {
 public:
  // Each control gets a new widget of type W, so the tests can choose between a plain label and an
  // input field.
  explicit TScriptControl(TComponent* owner) : TkboDialogControl(owner) { InitControl(new W()); }
};
// A named class gives this kind of control class information of its own, which the SetFocus test
// registers with the host script.
class TScriptLabelControl : public TScriptControl<QLabel> {
  KBO_CLASS(TScriptLabelControl, TScriptControl<QLabel>)
 public:
  using TScriptControl::TScriptControl;
};
class TScriptEditControl : public TScriptControl<QLineEdit> {
  KBO_CLASS(TScriptEditControl, TScriptControl<QLineEdit>)
 public:
  using TScriptControl::TScriptControl;
};

}  // namespace

// Nothing is registered for either class here; the SetFocus test reaches SetFocus through the
// ancestor TkboDialogControl that it names in HostClasses.
KBO_CLASS_INFO(TScriptLabelControl, c) {}
KBO_CLASS_INFO(TScriptEditControl, c) {}

namespace {

TEST_F(ReportLibrary, ConstantsKeepTheirTypesAndNamesTheModelsNumbers) {
  // An empty program is enough to have the report's script prepared, after which its constants can
  // be looked up directly.
  ASSERT_EQ(Run("begin end."), "");
  const TzqScript& s = *report->Script();
  const struct {
    const char* Name;
    double Value;
  } extended[] = {{"kb01cm", 3.77953}, {"kb1cm", 37.7953}, {"kb01in", 9.6},
                  {"kb1in", 96},       {"kb1CharX", 9.6},  {"kb1CharY", 17}};
  // The type matters as much as the value: kb1in is a whole number, 96, but must still be held as
  // a double. The values are compared exactly, without a tolerance.
  for (const auto& c : extended) {
    const Variant v = s.Variables(QLatin1String(c.Name));
    EXPECT_EQ(VarType(v), varDouble) << c.Name;
    EXPECT_EQ(v.AsDouble(), c.Value) << c.Name;
  }
  const struct {
    const char* Name;
    int Value;
  } numbers[] = {
      {"clTransparent", 0x1FFFFFFF},
      {"crHand", 150},
      {"crZoom", 151},
      {"crFormat", 152},
      {"smMaxHeight", 2},
      {"smWhenOverlapped", 2},
      {"dmSimplex", 3},
      {"baClient", 6},
      {"fsDouble", 5},
      {"ftBottom", 8},
      {"haBlock", 3},
      {"vaCenter", 2},
      {"rfDontDelete", 8},
      {"skDiagonal2", 6},
      {"zmManyPages", 3},
      {"ppEven", 2},
      {"fsx15cpi", 256},
      {"rbCurrent", 1},
      {"reCount", 2},
      {"fftBoolean", 2},
      {"fkBoolean", 3},
      {"ftGlass", 2},
      {"vsPrint", 4},
      // The preview buttons carry the model's bits; the refresh button has none.
      {"pbPrint", 1 << pbPrint},
      {"pbTree", 1 << pbOutline},
      {"pbPageSetup", 1 << pbPageSetup},
      {"pbRefresh", 0},
      {"pbTools", 1 << pbTools},
      {"pbEdit", 512},
      {"pbNavigator", 1 << pbNavigator},
      {"pbExportQuick", 1 << pbExportQuick},
  };
  for (const auto& c : numbers) EXPECT_EQ(s.Variables(QLatin1String(c.Name)).AsInteger(), c.Value) << c.Name;
  // AsInteger above says nothing about how a value is stored, so the type of these four is checked
  // separately.
  for (const char* integer : {"clTransparent", "crHand", "crZoom", "crFormat"})
    EXPECT_EQ(VarType(s.Variables(QLatin1String(integer))), varInteger) << integer;
  // Names a script must not find. pbOutline is the model's name for the button that scripts know
  // as pbTree.
  for (const char* unknown : {"fsAltDot", "fsSquare", "rfDontEdit", "fftDateTime", "pbOutline", "pbNoClose"})
    EXPECT_EQ(s.Find(QLatin1String(unknown)), nullptr) << unknown;
  // Used in a script, the constants divide as real numbers: 96 / 2 prints as 48 and 17 / 2 as 8.5.
  EXPECT_EQ(Run("begin Print(kb1in / 2); Print(kb1CharY / 2) end."), "");
  EXPECT_EQ(Output(), "48|8.5");
}

TEST_F(ReportLibrary, ClassesWithTheirAncestorsEachRegisteredOnce) {
  ASSERT_EQ(Run("begin end."), "");
  const TzqScript& s = *report->Script();
  const struct {
    const char* Class;
    const char* Ancestor;
  } cases[] = {
      {"TkboGlassFill", "TkboCustomFill"}, {"TkboCustomFill", "TPersistent"},
      {"TWideStrings", "TPersistent"},     {"TkboMemoView", "TkboCustomMemoView"},
      {"TkboMasterData", "TkboDataBand"},  {"TkboOverlay", "TkboBand"},
      {"TkboDialogPage", "TkboPage"},      {"TkboArray", "TCollection"},
      {"TkboCustomEngine", "TPersistent"}, {"TkboUserDataSet", "TkboDataSet"},
  };
  for (const auto& c : cases) {
    // The assertion stops the test before a class that was not found is dereferenced for its
    // ancestor.
    const TzqClassVariable* cls = s.FindClass(QLatin1String(c.Class));
    ASSERT_NE(cls, nullptr) << c.Class;
    EXPECT_EQ(cls->Ancestor, QLatin1String(c.Ancestor)) << c.Class;
  }
  int fills = 0;
  // The count runs over the report's script and each parent script above it, so a class registered
  // once in a library and again further down would give 2.
  for (const TzqScript* p = &s; p; p = p->Parent())
    for (int i = 0; i < p->Count(); ++i)
      if (auto* c = kbo::As<TzqClassVariable>(p->Items(i)); c && c->Name == u"TkboCustomFill") ++fills;
  EXPECT_EQ(fills, 1);
  // The string list's members are its own, not those of TStrings.
  EXPECT_NE(s.FindClass(QStringLiteral("TWideStrings"))->Find(QStringLiteral("IndexOf")), nullptr);
  EXPECT_EQ(s.FindClass(QStringLiteral("TWideStrings"))->Find(QStringLiteral("IndexOfName")), nullptr);
}

// Members of TkboComponent, TkboView and TkboStretcheable reached from a
// memo; the report's Clear is the report's own.
TEST_F(ReportLibrary, AMemoReachesItsAncestorsMembers) {
  const TTestSharedDrawText layout;
  // Gives Report.Clear at the end of the script a variable to remove, which the last check looks
  // for.
  report->Variables()->SetVariable(QStringLiteral("v"), 1);
  // AbsTop adds the band's top to the memo's: 30 + 6 = 36. Memo1.Clear leaves the text alone, so
  // Lines[1] still prints "two" after it. Report.Clear stands last because it removes the objects
  // that the other statements use; afterwards the fixture's page and band must not be used.
  EXPECT_EQ(RunHost("var L: TList; begin Memo1.SetBounds(5, 6, 70, 8);"
                    " Print(Memo1.Left); Print(Memo1.Height);"
                    " Print(Page1.FindObject('Memo2') = Memo2); Print(Page1.FindObject('None') = nil);"
                    " Print(Memo1.CalcHeight > 0); Print(Memo1.CalcWidth >= 0);"
                    " Memo1.Text := 'one' + #13#10 + 'two'; Print(Memo1.Lines.Count); Print(Memo1.AnsiText);"
                    " Memo1.TagStr := 'tag'; Print(Memo1.TagStr); Print(Memo1.Parent = MasterData1);"
                    " Print(Memo1.Page = Page1); MasterData1.Top := 30; Print(Memo1.AbsTop);"
                    " L := MasterData1.Objects; Print(L.Count); Print(L[1] = Memo2); L.Free;"
                    " L := Report.AllObjects; Print(L.Count); L.Free;"
                    " Memo1.Clear; Print(Memo1.Lines[1]); Print(MasterData1.Overflow); Report.Clear end."),
            "");
  EXPECT_EQ(Output(), "5|8|True|True|True|True|2|one\ntwo\n|tag|True|True|36|2|True|6|two|False");
  EXPECT_TRUE(report->Objects().isEmpty());
  EXPECT_EQ(report->Variables()->Count(), 0);
}

// Objects and AllObjects read over and over, and never freed, leave nothing
// behind: each is the object's own list, filled anew by every read, and it
// goes with the object; one the script freed is made again.
TEST_F(ReportLibrary, ReadsOfAnObjectsListsLeaveNothingBehind) {
  // Printing a list gives a number by which it can be looked up later. The comparison with a fresh
  // read shows that it is the same list after 1000 reads. The new memo raises the band's count
  // from 2 to 3, and the count is 3 again after L.Free, from a list made anew.
  EXPECT_EQ(RunHost("var L, A: TList; I: Integer; begin"
                    " for I := 1 to 1000 do begin L := MasterData1.Objects; A := Report.AllObjects end;"
                    " Print(L); Print(A); Print(L = MasterData1.Objects); Print(A.Count);"
                    " TkboMemoView.Create(MasterData1); Print(MasterData1.Objects.Count);"
                    " L.Free; Print(MasterData1.Objects.Count) end."),
            "");
  // The lookups below index the first two entries, so a short output must end the test here.
  ASSERT_EQ(Printed.size(), 6);
  // The first two entries are the lists' numbers, which differ between runs, so they are left out
  // of the comparison.
  EXPECT_EQ(Printed.mid(2).join(u'|').toStdString(), "True|6|3|3");
  const Variant objects(Printed[0].toLongLong()), all(Printed[1].toLongLong());
  // Just the report's list is expected to be alive: the script freed the band's list that was
  // printed.
  EXPECT_NE(zqFindObject(all), nullptr);
  // The host script refers to the report's objects, so it goes first, in the same order as in
  // TearDown.
  Host.reset();
  TObject::Free(report);
  // TearDown frees report too; null keeps it from freeing the same object twice.
  report = nullptr;
  EXPECT_EQ(zqFindObject(objects), nullptr);
  EXPECT_EQ(zqFindObject(all), nullptr);
}

TEST_F(ReportLibrary, DatesReadThroughTheirPatterns) {
  // The dates differ in width: two-digit day and month with a four-digit year, then one-digit day
  // and month with a three-digit year. Day and month also differ within each date, so a swap would
  // show.
  EXPECT_EQ(RunHost("begin Print(DayOf(EncodeDate(2023, 12, 31))); Print(MonthOf(EncodeDate(2023, 12, 31)));"
                    " Print(YearOf(EncodeDate(2023, 12, 31))); Print(YearOf(EncodeDate(987, 2, 3)));"
                    " Print(MonthOf(EncodeDate(987, 2, 3))); Print(DayOf(EncodeDate(987, 2, 3))) end."),
            "");
  EXPECT_EQ(Output(), "31|12|2023|987|2|3");
}

TEST_F(ReportLibrary, IIFAndAggregatesAreTheReportsOwn) {
  // A host script can call these names but gets 0 from each of them, even where IIF should pick 1.
  // The same IIF call in the report's own script gives 1.
  EXPECT_EQ(RunHost("begin Print(IIF(True, 1, 2)); Print(SUM(5)); Print(COUNT) end."), "");
  EXPECT_EQ(Output(), "0|0|0");
  EXPECT_EQ(Run("begin Print(IIF(True, 1, 2)) end."), "");
  EXPECT_EQ(Output(), "1");
}

TEST_F(ReportLibrary, VariablesArraysAndStyles) {
  // Keys of TkboArray ignore case, so the value stored under 'k' is read with 'K', and a key that
  // was not set reads as Null. The style list S is separate from Report.Styles, so 'Own' does not
  // count there. Assigning nil to Items[0] leaves the style S1 in its place.
  EXPECT_EQ(
      RunHost(
          "var A: TkboArray; V: TkboVariables; S: TkboStyles; begin Report.Variables['a'] := 1;"
          " Print(Report.Variables['a']); Print(Report.Variables['none'] = Null);"
          " kboGlobalVariables['g'] := 'shared';"
          " A := TkboArray.Create; A['k'] := 5; Print(A['K']); Print(A[7] = Null); A.Free;"
          " V := TkboVariables.Create; V['x'] := 2; Print(V['x']); V.Free;"
          " S := TkboStyles.Create(Report); S.Add.Name := 'Own'; S.Apply; Print(S.Count); S.Free;"
          " Report.Styles.Add.Name := 'S1'; Report.Styles.Items[0] := nil;"
          " Print(Report.Styles.Count); Print(Report.Styles.Items[0].Name);"
          " Print(Report.Styles.Find('S1') = Report.Styles.Items[0]); Print(Report.Styles.Find('x') = nil);"
          " Print(Report.Calc('1 + 2')); Report.Terminated := True; Print(Report.Terminated) end."),
      "");
  EXPECT_EQ(Output(), "1|True|5|True|2|1|1|S1|True|True|3|True");
  // The values are read back through the model, to show that the script changed the report's
  // variables and the shared global ones and not copies. TearDown clears the global ones, so they
  // do not reach the next test.
  EXPECT_EQ(report->Variables()->GetVariable(QStringLiteral("a")).AsInteger(), 1);
  EXPECT_EQ(kboGlobalVariables().GetVariable(QStringLiteral("g")).AsString(), "shared");
  EXPECT_EQ(report->Styles()->Count(), 1);
  EXPECT_TRUE(report->Terminated());
  const QString error = RunHostScript(QStringLiteral("begin Report.Calc('1 +') end."));
  // The expected start is taken from the resources, so the test does not depend on the wording of
  // the message.
  EXPECT_TRUE(error.startsWith(kboResources().Get(QStringLiteral("clErrorInExp")))) << error.toStdString();
}

TEST_F(ReportLibrary, DatasetMembers) {
  // Records count from 0: First stands on Ann, and one Next gives Bob with RecNo 1. Eof is still
  // False on the last record and turns True with the second Next. The two fields and two records
  // are those set up by the fixture, and HasField finds 'amount' although the field is called
  // Amount.
  EXPECT_EQ(RunHost("var L: TStringList; begin People.First; Print(People.Value['Name']); People.Next;"
                    " Print(People.DisplayText['Name']); Print(People.RecNo); Print(People.Eof); People.Next;"
                    " Print(People.Eof); Print(People.FieldsCount); Print(People.RecordCount);"
                    " Print(People.HasField('amount')); Print(People.IsBlobField('Name'));"
                    " Print(People.FieldType['Name']); Print(People.DisplayWidth['Name']);"
                    " Print(Report.GetDataset('People') = People); Print(Report.GetDataset('None') = nil);"
                    " L := TStringList.Create; People.GetFieldList(L); Print(L.CommaText); L.Free end."),
            "");
  EXPECT_EQ(Output(), "Ann|Bob|1|False|True|2|2|True|False|0|10|True|True|Name,Amount");
}

// The engine's members reach the engine (here the test engine) and its
// prepared pages; the outline records the engine's position rounded half to
// even.
TEST_F(ReportLibrary, EngineAndOutlineMembers) {
  // The test engine hands this value back for FreeSpace, as the test pages do with AnchorPage, so
  // the printed "12.5|3" shows that the calls arrived.
  Engine()->FreeSpaceResult = 12.5;
  auto& pages = static_cast<TTestPreviewPages&>(*report->PreviewPages());
  pages.AnchorPage = 3;
  // Both values are needed to tell the rounding rules apart. Half to even gives 10 and 12, half up
  // would give 11 and 12, and cutting off the fraction 10 and 11.
  for (const double y : {10.5, 11.5}) {
    Engine()->SetCurY(y);
    // StopReport in the previous round left the report terminated, so the flag is reset for the
    // check below to mean something.
    report->SetTerminated(false);
    // StopReport ends the script on the spot, so the last Print has no output, yet Run reports no
    // error.
    ASSERT_EQ(
        Run("begin Engine.NewPage; Engine.NewColumn; Engine.ShowBand(MasterData1); Print(Engine.FreeSpace);"
            " Engine.AddAnchor('here'); Print(Engine.GetAnchorPage('here')); Outline.AddItem('item');"
            " Outline.LevelUp; Outline.LevelRoot; Engine.StopReport; Print('not reached') end."),
        "");
    EXPECT_EQ(Output(), "12.5|3");
    EXPECT_TRUE(report->Terminated());
  }
  // The calls of both rounds are collected. AddAnchor is missing here because it goes to the
  // prepared pages, as checked at the end.
  EXPECT_EQ(Engine()->Calls,
            (QStringList{"NewPage", "NewColumn", "ShowBand", "NewPage", "NewColumn", "ShowBand"}));
  EXPECT_EQ(Engine()->ShownBands, (std::vector<TkboBand*>{band, band}));
  const auto& outline = static_cast<TTestOutline&>(*pages.Outline());
  ASSERT_EQ(outline.Items.size(), 2u);
  EXPECT_EQ(outline.Items[0].Top, 10);
  EXPECT_EQ(outline.Items[1].Top, 12);
  EXPECT_TRUE(pages.Calls.contains(QStringLiteral("AddAnchor(here)")));
}

TEST_F(ReportLibrary, SetFocusGoesToWindowedControlsOnly) {
  // Must be set before RunHost, which registers these classes ahead of the report's objects.
  HostClasses = {{&TScriptLabelControl::StaticClassInfo(), QStringLiteral("TkboDialogControl")},
                 {&TScriptEditControl::StaticClassInfo(), QStringLiteral("TkboDialogControl")}};
  // The report owns the dialog and both controls, and the controls have the dialog as parent.
  // Their names are what the script calls them by.
  auto* dialog = kbo::Create<TkboDialogPage>(report);
  dialog->SetName(QStringLiteral("Dialog1"));
  auto* label = kbo::Create<TScriptLabelControl>(report);
  label->SetParent(dialog);
  label->SetName(QStringLiteral("Label1"));
  auto* edit = kbo::Create<TScriptEditControl>(report);
  edit->SetParent(dialog);
  edit->SetName(QStringLiteral("Edit1"));
  // SetFocus must be accepted on both controls. For the edit that is all the test asks; the label
  // must also be without focus afterwards.
  EXPECT_EQ(RunHost("begin Label1.SetFocus; Edit1.SetFocus end."), "");
  EXPECT_FALSE(label->Control()->hasFocus());
}

TEST_F(ReportLibrary, IndexesAreRangeChecked) {
  // With a single line, 0 is the one valid index, and inserting at 2 lies beyond even the end of
  // the list.
  Memo("Memo1")->SetText(QStringLiteral("only"));
  for (const char* statement : {"Print(Memo1.Lines[1])", "Memo1.Lines[-1] := 'x'", "Memo1.Lines.Delete(1)",
                                "Memo1.Lines.Insert(2, 'x')", "Print(Memo1.Lines.Objects[3] = nil)",
                                "Memo1.Lines.Objects[1] := nil", "Print(Report.Styles.Items[0].Name)",
                                "L := MasterData1.Objects; try Print(L[7] = nil) finally L.Free end"}) {
    // Each row is out of range for the fixture as it stands: the report has no styles, and the
    // band has two objects, so L[7] does not exist. L is freed in a finally part because the read
    // before it raises.
    const QString error =
        RunHostScript(QStringLiteral("var L: TList; begin %1 end.").arg(QLatin1String(statement)));
    EXPECT_TRUE(error.contains(QLatin1String("index"), Qt::CaseInsensitive))
        << statement << ": " << error.toStdString();
  }
  // None of the failed writes, inserts or deletes may have touched the text.
  EXPECT_EQ(Memo("Memo1")->GetText(), "only\n");
}

}  // namespace

namespace {

// The sample templates' scripts name the report's classes (a dialog page's
// event takes a TkboComponent).
TEST_F(ReportLibrary, TheSampleTemplatesScriptsCompile) {
  // Each template is loaded into the same report, replacing the one before. The script is prepared
  // but not run, so this covers compiling alone, and the trace names the template that failed.
  for (const char* name : {"dialog.kbt", "groups.kbt", "list.kbt", "master_detail.kbt"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(report->LoadFromFile(QStringLiteral(KBO_TEST_DATA "/kbt/") + QLatin1String(name)));
    EXPECT_TRUE(report->PrepareScript()) << report->Errors().Text().toStdString();
  }
}

}  // namespace
