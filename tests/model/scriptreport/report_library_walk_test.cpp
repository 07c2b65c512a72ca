// The report made in memory walked by its own script in each language: the
// objects through AllObjects, memo texts set, the dataset's records read,
// and the engine driven (here the test engine, the model tests linking no
// engine layer).
#include "tests/model/scriptreport/report_library_fixture.h"

namespace {

// Each row pairs a language with a script that takes the same steps in it, so one set of expected
// values serves every row. A step changed in one script must be changed in the others too.
const struct {
  const char* Language;
  // BasicScript joins numbers to text with &, where the other scripts convert them with IntToStr
  // and VarToStr first.
  const char* Text;
} kWalks[] = {
    {"PascalScript",
     "var L: TList; I: Integer; O: Variant;\n"
     "begin\n"
     "  L := Report.AllObjects;\n"
     "  for I := 0 to L.Count - 1 do begin\n"
     "    O := L[I];\n"
     "    if O.ClassName = 'TkboMemoView' then O.Text := O.Name + ' at ' + IntToStr(I);\n"
     "  end;\n"
     "  Print(L.Count); L.Free;\n"
     "  People.First;\n"
     "  while not People.Eof do begin Print(People.Value['Name'] + ' ' + VarToStr(People.Value['Amount'])); "
     "People.Next end;\n"
     "  Engine.NewPage; Engine.ShowBand(MasterData1); Print(Engine.FreeSpace); Engine.StopReport;\n"
     "end."},
    {"C++Script",
     "{\n"
     "  TList l = Report.AllObjects;\n"
     "  int i;\n"
     "  for (i = 0; i < l.Count; i++) {\n"
     "    Variant o = l[i];\n"
     "    if (o.ClassName == \"TkboMemoView\") o.Text = o.Name + \" at \" + IntToStr(i);\n"
     "  }\n"
     "  Print(l.Count); l.Free;\n"
     "  People.First;\n"
     "  while (!People.Eof) { Print(People.Value[\"Name\"] + \" \" + VarToStr(People.Value[\"Amount\"])); "
     "People.Next; }\n"
     "  Engine.NewPage; Engine.ShowBand(MasterData1); Print(Engine.FreeSpace); Engine.StopReport;\n"
     "}"},
    {"BasicScript",
     "Dim l, i, o\n"
     "l = Report.AllObjects\n"
     "For i = 0 To l.Count - 1\n"
     "  o = l[i]\n"
     "  If o.ClassName = \"TkboMemoView\" Then o.Text = o.Name & \" at \" & i\n"
     "Next\n"
     "Print(l.Count): l.Free\n"
     "People.First\n"
     "While Not People.Eof\n"
     "  Print(People.Value[\"Name\"] & \" \" & People.Value[\"Amount\"]): People.Next\n"
     "Wend\n"
     "Engine.NewPage: Engine.ShowBand(MasterData1): Print(Engine.FreeSpace): Engine.StopReport\n"},
    {"JScript",
     "var l = Report.AllObjects;\n"
     "for (var i = 0; i < l.Count; i++) {\n"
     "  var o = l[i];\n"
     "  if (o.ClassName == \"TkboMemoView\") o.Text = o.Name + \" at \" + IntToStr(i);\n"
     "}\n"
     "Print(l.Count); l.Free;\n"
     "People.First;\n"
     "while (!People.Eof) { Print(People.Value[\"Name\"] + \" \" + VarToStr(People.Value[\"Amount\"])); "
     "People.Next; }\n"
     "Engine.NewPage; Engine.ShowBand(MasterData1); Print(Engine.FreeSpace); Engine.StopReport;\n"},
};

TEST_F(ReportLibrary, TheReportsOwnScriptWalksTheReportInEveryLanguage) {
  for (const auto& walk : kWalks) {
    SCOPED_TRACE(walk.Language);
    // One engine double serves every pass, so its records are dropped first; otherwise the second
    // language would find four calls where two are expected.
    Engine()->Calls.clear();
    Engine()->ShownBands.clear();
    Engine()->FreeSpaceResult = 42.5;
    // StopReport in the pass before left the report terminated; without this reset the last check
    // would hold even if the script did not stop it.
    report->SetTerminated(false);
    EXPECT_EQ(Run(QLatin1String(walk.Language), QLatin1String(walk.Text)), "");
    // The prints joined with bars: the object count, a name and amount for each record, then the
    // free space.
    EXPECT_EQ(Output(), "6|Ann 10|Bob 20|42.5");
    // Memo1 stands at index 2 of the six objects and Memo2 at 3; the text reads back with a line
    // end added.
    EXPECT_EQ(Memo("Memo1")->GetText(), "Memo1 at 2\n");
    EXPECT_EQ(Memo("Memo2")->GetText(), "Memo2 at 3\n");
    // Reading FreeSpace and calling StopReport leave no entry here; the stop shows in the
    // terminated flag instead.
    EXPECT_EQ(Engine()->Calls, (QStringList{"NewPage", "ShowBand"}));
    EXPECT_EQ(Engine()->ShownBands, (std::vector<TkboBand*>{band}));
    EXPECT_TRUE(report->Terminated());
  }
}

}  // namespace
