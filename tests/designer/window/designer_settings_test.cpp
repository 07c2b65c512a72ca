// The designer's settings: the keys of its section read and written
// without a window, and the window saving them on close and reading them
// back when the next one shows, with a watch window and an inspector of
// the test's own behind the tool-window seam.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QTemporaryDir>
#include <cmath>
#include <tuple>

#include "designer/core/kboDesignerCore.h"
#include "designer/core/kboDesignerSettings.h"
#include "designer/seams/kboToolWindows.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboDisplayCommands.h"
#include "designer/window/kboFileCommands.h"
#include "designer/window/kboSettingsCommands.h"
#include "designer/workspace/kboDesignerWorkspace.h"
#include "model/report/kboReport.h"
#include "platform/io/kboIniFile.h"
#include "platform/kernel/kboException.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/kernel/kboStringList.h"
#include "platform/ui/kboDialogs.h"
#include "preview/dialogs/kboPreviewPageSettings.h"
#include "preview/layout/kboDock.h"
#include "tests/changed_bytes.h"
#include "tests/designer/window/property_window_doubles.h"
#include "tests/settings_file.h"

namespace {

// ---- The keys without a window

TEST(DesignerSettings, EveryKeyRoundTripsThroughTheIniText) {
  // The values set here differ from the defaults the other tests expect, such as 1 for Scale, 0.1
  // for Grid1 and 4 for BandsGap. A key lost on the way would read back as its default and fail
  // its comparison.
  TkboDesignerSettings s;
  s.Scale = 1.5;
  s.ShowGrid = s.GridAlign = s.ShowRulers = s.ShowGuides = false;
  // 0.25 and 0.125 are exact in binary, so the exact comparison after the trip through text does
  // not hang on rounding.
  s.Grid1 = 0.25, s.Grid2 = 0.125, s.Grid3 = 8, s.Grid4 = 6;
  s.Units = 2;
  s.ScriptFontName = "DejaVu Sans Mono", s.ScriptFontSize = 12;
  s.MemoFontName = "Liberation Serif", s.MemoFontSize = 14;
  s.UseObjectFont = false;
  s.WorkspaceColor = 0x00123456, s.ToolsColor = clBtnFace;
  s.GridLCD = s.EditAfterInsert = s.FreeBands = true;
  // All the names share one key on one line, so a comma, a blank and quotes inside a name must not
  // be taken for the marks between names.
  s.RecentFiles = {"/tmp/a, b.kbt", "/tmp/say \"hi\".kbt", "/tmp/plain.kbt"};
  s.BandsGap = 9;
  s.ShowBandCaptions = s.DropFields = s.ShowStartup = false;
  s.WatchList = {"Page#", "[Line] + 1"};
  s.WatchReport = "/tmp/watched.kbt";
  TMemIniFile ini;
  kboWriteDesignerSettings(ini, s);
  // Through the file's text, as the next run reads it.
  TMemIniFile next;
  next.SetText(ini.Text());
  const TkboDesignerSettings r = kboReadDesignerSettings(next);
  EXPECT_EQ(r.Scale, s.Scale);
  EXPECT_EQ(std::tuple(r.ShowGrid, r.GridAlign, r.ShowRulers, r.ShowGuides),
            std::tuple(false, false, false, false));
  EXPECT_EQ(std::tuple(r.Grid1, r.Grid2, r.Grid3, r.Grid4), std::tuple(0.25, 0.125, 8.0, 6.0));
  EXPECT_EQ(r.Units, 2);
  EXPECT_EQ(std::tuple(r.ScriptFontName, r.ScriptFontSize), std::tuple(s.ScriptFontName, 12));
  EXPECT_EQ(std::tuple(r.MemoFontName, r.MemoFontSize, r.UseObjectFont),
            std::tuple(s.MemoFontName, 14, false));
  EXPECT_EQ(std::tuple(r.WorkspaceColor, r.ToolsColor), std::tuple(s.WorkspaceColor, s.ToolsColor));
  EXPECT_EQ(std::tuple(r.GridLCD, r.EditAfterInsert, r.FreeBands, r.BandsGap),
            std::tuple(true, true, true, 9));
  EXPECT_EQ(std::tuple(r.ShowBandCaptions, r.DropFields, r.ShowStartup), std::tuple(false, false, false));
  EXPECT_EQ(r.RecentFiles, s.RecentFiles);
  EXPECT_EQ(r.WatchList, s.WatchList);
  EXPECT_EQ(r.WatchReport, s.WatchReport);
  // The keys in the table's order; the flag nothing sets is written as 0.
  TStringList keys;
  // Saved, the last key, is the mark by which kboHasDesignerSettings tells a written section even
  // when its workspace colour is black.
  next.ReadSection(kboDesignerSection(), keys);
  EXPECT_EQ(keys.ToQStringList(),
            QStringList({"Scale",        "ShowGrid",     "GridAlign",       "ShowRulers",
                         "ShowGuides",   "Grid1",        "Grid2",           "Grid3",
                         "Grid4",        "Units",        "ScriptFontName",  "ScriptFontSize",
                         "MemoFontName", "MemoFontSize", "UseObjectFont",   "WorkspaceColor",
                         "ToolsColor",   "GridLCD",      "EditAfterInsert", "LocalizedOI",
                         "RecentFiles",  "FreeBands",    "BandsGap",        "ShowBandCaptions",
                         "DropFields",   "ShowStartup",  "WatchList",       "WatchReport",
                         "Saved"}));
  EXPECT_EQ(next.ReadString(kboDesignerSection(), "LocalizedOI", ""), "0");
}

TEST(DesignerSettings, AbsentKeysAndZeroGridsReadAsTheDefaults) {
  TMemIniFile ini;
  // Both grid steps are present but zero, and both split positions are out of bounds for the width
  // of 240 passed below. Scale, BandsGap and WorkspaceColor are missing altogether.
  ini.SetText(
      "[Form5.TkboDesignerForm]\nGrid1=0\nGrid3=0\n[Form5.TkboObjectInspector]\nSplitPos=500\nSplit1Pos=5\n");
  const TkboDesignerSettings r = kboReadDesignerSettings(ini);
  EXPECT_EQ(r.Grid1, 0.1);
  EXPECT_EQ(r.Grid3, 4);
  EXPECT_EQ(r.Scale, 1);
  EXPECT_EQ(r.BandsGap, 4);
  EXPECT_EQ(r.WorkspaceColor, clWindow);
  // 500 lies beyond the width of 240, so the split falls back to half of it, 120; 5 is too small
  // for the second split, which becomes 65.
  const TkboInspectorSplits splits = kboReadInspectorSplits(ini, 240);
  EXPECT_EQ(splits.SplitPos, 120);
  EXPECT_EQ(splits.Split1Pos, 65);
  // Without the keys: half the width and 65, or the inspector's own start
  // for that width where it leaves the border 10 pixels off the end.
  TMemIniFile empty;
  EXPECT_EQ(kboReadInspectorSplits(empty, 200).SplitPos, 100);
  EXPECT_EQ(kboReadInspectorSplits(empty, 200, 80).SplitPos, 80);
  EXPECT_EQ(kboReadInspectorSplits(empty, 300, 190).SplitPos, 190);
  // The edge of the rule: with a width of 200 a start of 190 leaves exactly 10 pixels and is
  // taken, while 191 leaves 9 and gives half the width, 100.
  EXPECT_EQ(kboReadInspectorSplits(empty, 200, 190).SplitPos, 190);
  EXPECT_EQ(kboReadInspectorSplits(empty, 200, 191).SplitPos, 100);
  // The stored 500 is no use at this width, so the inspector's own start of 130 is taken before
  // the half, which would be 120.
  EXPECT_EQ(kboReadInspectorSplits(ini, 240, 130).SplitPos, 130);
}

// Text that is no number of the key's kind raises, unlike a number that can be read but not used,
// which falls back key by key. The window relies on the exception to drop the whole file for the
// default set.
TEST(DesignerSettings, AMalformedNumberRaises) {
  for (const char* line : {"Scale=abc", "ShowGrid=yes", "Units=1.5", "WorkspaceColor=red"}) {
    TMemIniFile ini;
    ini.SetText(QStringLiteral("[Form5.TkboDesignerForm]\n") + QLatin1String(line));
    EXPECT_THROW(kboReadDesignerSettings(ini), EConvertError) << line;
  }
}

// Values from disk that the window could not show are each taken back to
// the key's default; a scale out of range to the nearest the designer takes.
TEST(DesignerSettings, HostileValuesFallBackToTheKeysDefault) {
  // Each row sets one of the two member pointers and leaves the other null, and the loop picks its
  // comparison by that. Expected is a double for both kinds and is cast to int for the Int rows.
  const struct {
    const char* Line;
    double TkboDesignerSettings::*Float;
    int TkboDesignerSettings::*Int;
    double Expected;
  } cases[] = {
      {"Scale=inf", &TkboDesignerSettings::Scale, nullptr, 1},
      {"Scale=-inf", &TkboDesignerSettings::Scale, nullptr, 1},
      {"Scale=6.66666666666667E43", &TkboDesignerSettings::Scale, nullptr, 20},
      {"Scale=0.001", &TkboDesignerSettings::Scale, nullptr, 0.1},
      {"Scale=0", &TkboDesignerSettings::Scale, nullptr, 1},
      {"Grid1=1E-300", &TkboDesignerSettings::Grid1, nullptr, 0.1},
      {"Grid2=-3", &TkboDesignerSettings::Grid2, nullptr, 0.1},
      {"Grid3=1E308", &TkboDesignerSettings::Grid3, nullptr, 4},
      {"Grid4=0.001", &TkboDesignerSettings::Grid4, nullptr, 4},
      {"Units=7", nullptr, &TkboDesignerSettings::Units, 0},
      {"Units=-1", nullptr, &TkboDesignerSettings::Units, 0},
      {"ScriptFontSize=0", nullptr, &TkboDesignerSettings::ScriptFontSize, 10},
      {"MemoFontSize=100000", nullptr, &TkboDesignerSettings::MemoFontSize, 10},
      {"BandsGap=-5", nullptr, &TkboDesignerSettings::BandsGap, 4},
      {"BandsGap=2000000000", nullptr, &TkboDesignerSettings::BandsGap, 4},
  };
  // Scale is the one key here that is moved to a limit: 0.001 becomes 0.1 and 6.67E43 becomes 20.
  // Infinity and 0 give its default of 1 instead.
  for (const auto& c : cases) {
    TMemIniFile ini;
    ini.SetText(QStringLiteral("[Form5.TkboDesignerForm]\n") + QLatin1String(c.Line));
    const TkboDesignerSettings r = kboReadDesignerSettings(ini);
    if (c.Float) {
      EXPECT_EQ(r.*c.Float, c.Expected) << c.Line;
    } else {
      EXPECT_EQ(r.*c.Int, int(c.Expected)) << c.Line;
    }
  }
  TMemIniFile ini;
  // An empty font name and one of blanks count as no name. The split positions are tried on both
  // sides of their range, one negative and one far too large.
  ini.SetText(
      "[Form5.TkboDesignerForm]\nScriptFontName=\nMemoFontName=  \n"
      "[Form5.TkboObjectInspector]\nSplitPos=-40\nSplit1Pos=99999999\n");
  const TkboDesignerSettings r = kboReadDesignerSettings(ini);
  EXPECT_EQ(r.ScriptFontName, "Courier New");
  EXPECT_EQ(r.MemoFontName, "Arial");
  EXPECT_EQ(kboReadInspectorSplits(ini, 240).SplitPos, 120);
  EXPECT_EQ(kboReadInspectorSplits(ini, 240).Split1Pos, 65);
}

// Each grid step keeps the range of its unit, the one the options dialog
// takes: its edges come back from the file, a step just past them is the
// key's default.
TEST(DesignerSettings, EachGridStepKeepsTheRangeOfItsUnit) {
  // Pairs each step with the range of its own unit. The steps share a type, so a range applied to
  // the wrong field would show only here.
  const struct {
    double TkboDesignerSettings::*Grid;
    TkboNumberRange Range;
  } grids[] = {{&TkboDesignerSettings::Grid1, kboCmGridRange},
               {&TkboDesignerSettings::Grid2, kboInchGridRange},
               {&TkboDesignerSettings::Grid3, kboPixelGridRange},
               {&TkboDesignerSettings::Grid4, kboDialogGridRange}};
  // A default-constructed record holds the same values that the reader falls back to, so the
  // expected defaults need not be repeated as numbers.
  const TkboDesignerSettings defaults;
  for (const auto& g : grids) {
    // Two values on the edges and two just outside. Scaling by 0.99 and 1.01 suits ranges of very
    // different size, but it goes below the minimum only while that is above zero.
    for (const double value : {g.Range.Min, g.Range.Max, g.Range.Min * 0.99, g.Range.Max * 1.01}) {
      SCOPED_TRACE(value);
      TkboDesignerSettings s;
      s.*g.Grid = value;
      TMemIniFile ini;
      kboWriteDesignerSettings(ini, s);
      TMemIniFile next;
      next.SetText(ini.Text());
      // The edges have to come back as exactly the same double, so the writer must give enough
      // digits; a rounded edge could also land outside the range and turn into the default.
      EXPECT_EQ(kboReadDesignerSettings(next).*g.Grid, g.Range.Contains(value) ? value : defaults.*g.Grid);
    }
  }
}

TEST(DesignerSettings, ABlackWorkspaceStillCountsAsSettings) {
  TMemIniFile ini;
  // An empty file is the base case: no section, hence no settings.
  EXPECT_FALSE(kboHasDesignerSettings(ini));
  TkboDesignerSettings s;
  // Black is the number 0, which in a file without the mark stands for no settings. Only the mark
  // that the writer adds makes this section count.
  s.WorkspaceColor = 0;
  kboWriteDesignerSettings(ini, s);
  EXPECT_TRUE(kboHasDesignerSettings(ini));
  EXPECT_EQ(kboReadDesignerSettings(ini).WorkspaceColor, 0);
  // A file written without the mark: black, or no scale, is none.
  TMemIniFile older;
  older.SetText("[Form5.TkboDesignerForm]\nScale=1\nWorkspaceColor=0\n");
  EXPECT_FALSE(kboHasDesignerSettings(older));
  // With Scale already there, a colour other than black is enough for an unmarked file to count.
  older.WriteInteger(kboDesignerSection(), "WorkspaceColor", 255);
  EXPECT_TRUE(kboHasDesignerSettings(older));
}

TEST(DesignerSettings, TheWatchListKeepsItsExpressionsApart) {
  // The empty list must not come back as one empty expression. The last list puts a backslash
  // followed by the letter n beside a real line break: if the escape character were not escaped
  // itself, the two could be confused.
  const QList<QStringList> cases = {
      {},
      {"Page#"},
      {"a", "b"},
      {"x\ny"},           // the separator inside one expression
      {"C:\\temp\\new"},  // the escape character
      {"\\n", "\r\n"},
  };
  for (const QStringList& list : cases) {
    TMemIniFile ini;
    // The list goes through the ini text and not straight to the decoder because an ini value is
    // one line: a raw line break left in it would cut the value short.
    ini.WriteString("S", "WatchList", kboEncodeWatchList(list));
    TMemIniFile next;
    next.SetText(ini.Text());
    EXPECT_EQ(kboDecodeWatchList(next.ReadString("S", "WatchList", "")), list)
        << list.join("|").toStdString();
  }
  // One plain expression is stored as it stands.
  EXPECT_EQ(kboEncodeWatchList({"[Page#] + 1"}), "[Page#] + 1");
  // Stray carriage returns from another program's file make no empty
  // expression, which the next save would lose.
  EXPECT_EQ(kboDecodeWatchList("a\n\r\r\nb\r\n\r"), QStringList({"a", "b"}));
}

TEST(DesignerSettings, TheDefaultTextFillsItsSections) {
  const auto ini = kboDesignerDefaultSettings();
  // The inspector asks for the width its names and values need.
  EXPECT_FALSE(ini->ValueExists("Form5.TkboObjectInspector", "Width"));
  // The fallback passed to each read differs from the value expected, here 0 against 65, so a key
  // missing from the default text fails instead of passing by chance.
  EXPECT_EQ(ini->ReadInteger("Form5.TkboObjectInspector", "Split1Pos", 0), 65);
  EXPECT_EQ(ini->ReadString("Form5.TkboWatchForm", "Dock5", ""), "CodeDockSite");
  EXPECT_TRUE(ini->ReadBool(kboDesignerSection(), "EditAfterInsert", false));
  EXPECT_EQ(ini->ReadInteger("ToolBar5.FrameTB", "Left", 0), 651);
  // The default text must not be mistaken for settings a user has saved.
  EXPECT_FALSE(kboHasDesignerSettings(*ini));
}

// ---- The window

// An inspector that keeps its split positions.
class SplitInspector : public TestInspector {
 public:
  using TestInspector::TestInspector;
  int SplitPos() const override { return FSplitPos; }
  void SetSplitPos(int value) override { FSplitPos = value; }
  int Split1Pos() const override { return FSplit1Pos; }
  void SetSplit1Pos(int value) override { FSplit1Pos = value; }

 private:
  // Both start at 0, which is no usable start, so without a stored position the window gives this
  // inspector half its width.
  int FSplitPos = 0, FSplit1Pos = 0;
};
// A watch window of nothing but its list; the real one comes with the
// design tools.
class ListWatchWindow : public TkboCustomWatchWindow {
 public:
  using TkboCustomWatchWindow::TkboCustomWatchWindow;
  // No script runs in these tests, so the two script calls have nothing to do.
  void SetScript(TzqScript*) override {}
  void SetScriptRunning(bool) override {}
  // Counted so that a test can tell that the window refreshed the watches and did not merely fill
  // the list.
  void UpdateWatches() override { ++Updates; }
  // Hands out the list itself, not a copy: the tests add expressions through it, and the designer
  // reads and fills the same list.
  TStrings& Watches() override { return FWatches; }
  int Updates = 0;

 private:
  TStringList FWatches;
};

// Each test has its own folder, report and settings file. Open replaces the designer but keeps the
// report, so Close followed by Open stands for leaving the program and starting it again.
class DesignerSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    // The factories have to be in place before Open, since the designer gets its tool windows from
    // them while it is being built.
    kboToolFactories().Inspector = [](TkboCustomDesigner* designer) -> TkboCustomInspector* {
      auto* inspector = new SplitInspector(designer);
      // Qt saves and restores the docks of a main window by object name, so each new inspector
      // needs the same name for a saved layout to find it.
      inspector->setObjectName("kboObjectInspector");
      return inspector;
    };
    kboToolFactories().WatchWindow = [](TkboCustomDesigner* designer) -> TkboCustomWatchWindow* {
      auto* watch = new ListWatchWindow(designer);
      watch->setObjectName("kboWatchForm");
      return watch;
    };
    Report = kbo::Create<TkboReport>(nullptr);
    Report->SetIniFile(kbotest::OwnSettingsName(Dir, QStringLiteral("settings/kb5.ini")));
  }
  void TearDown() override {
    delete Form.data();
    TObject::Free(Report);
    kboToolFactories().Inspector = nullptr;
    kboToolFactories().WatchWindow = nullptr;
  }

  // The report keeps a settings name, which still has to be turned into a path; tests that write
  // or look for the file themselves must use this one.
  QString IniName() const { return kbotest::SettingsPath(Report->IniFile()); }

  TkboDesignerForm& Open(bool preview = false) {
    // The old designer is gone before the new one is built, so two never work on the one report.
    // References a test holds to the old window, its inspector or its watch window are dead from
    // here on.
    delete Form.data();
    Form = static_cast<TkboDesignerForm*>(kboDesignerClass(nullptr, Report, preview));
    Report->SetDesigner(Form);
    Form->show();
    // The dock layout applies once the window has laid out its docks.
    QApplication::processEvents();
    return *Form;
  }

  // close() returns false if the window refuses. The assertion leaves only this helper, so the
  // test is marked as failed but carries on.
  void Close() { ASSERT_TRUE(Form->close()); }

  // The settings file as the next run reads it.
  QString Stored(const QString& section, const QString& key) const {
    // The file is read anew on each call, so the answer is what is on disk and not what the
    // designer has in memory. The fallback tells a missing key from an empty value.
    return TMemIniFile(IniName()).ReadString(section, key, "<none>");
  }

  // The cast holds because SetUp's factory makes this very class; the same goes for the inspector
  // below.
  ListWatchWindow& Watch() const { return *static_cast<ListWatchWindow*>(Form->WatchWindow()); }
  SplitInspector& Inspector() const { return *static_cast<SplitInspector*>(Form->Inspector()); }

  QTemporaryDir Dir;
  TestDialogService Dialogs;
  TkboReport* Report = nullptr;
  // Turns null when the window is destroyed, so deleting it in Open and again in TearDown cannot
  // free it twice.
  QPointer<TkboDesignerForm> Form;
};

TEST_F(DesignerSettingsTest, TheNextDesignerShowsWhatTheLastOneClosedWith) {
  TkboDesignerForm& form = Open();
  form.Core().SetScale(2);
  form.Core().SetUnits(duInches);
  form.Core().SetReportPageUnits(duInches);
  form.Core().SetShowGrid(false);
  form.Core().SetWorkspaceColor(0x00336699);
  // Only the name is to change, so the present size is passed back in.
  form.Core().SetMemoFont("Liberation Serif", form.Core().Settings().MemoFontSize);
  form.Core().SetUseObjectFont(false);
  form.Core().SetEditAfterInsert(true);
  form.Core().SetFreeBands(true);
  form.Core().SetBandsGap(7);
  form.Commands().File().UpdateRecentFiles(Dir.filePath("a, b.kbt"));
  form.Commands().File().UpdateRecentFiles(Dir.filePath("say \"hi\".kbt"));
  // The split positions and the watches live in the tool windows, not in the designer's core, so
  // saving has to fetch them from there.
  Inspector().SetSplitPos(90);
  Inspector().SetSplit1Pos(80);
  Watch().Watches().AddStrings(QStringList({"Page#", "[Line]"}));
  Close();
  EXPECT_EQ(Stored(kboDesignerSection(), "Scale"), "2");
  EXPECT_EQ(Stored(kboDesignerSection(), "LocalizedOI"), "0");
  // Only the presence of the layouts is checked here, as their bytes are Qt's own; later tests
  // check that they take effect.
  EXPECT_NE(Stored("Dock5.TkboDesignerForm", "Data"), "<none>");
  EXPECT_NE(Stored("Dock5.CodeDockSite", "Data"), "<none>");
  EXPECT_NE(Stored("Form5.TkboWatchForm", "Visible"), "<none>");

  TkboDesignerForm& next = Open();
  EXPECT_EQ(next.Core().Settings().Scale, 2);
  EXPECT_EQ(next.Core().Units(), duInches);
  EXPECT_EQ(next.Core().ReportPageUnits(), duInches);
  EXPECT_FALSE(next.Core().Settings().ShowGrid);
  EXPECT_EQ(next.Core().Settings().WorkspaceColor, 0x00336699);
  EXPECT_EQ(next.MemoFontName(), "Liberation Serif");
  EXPECT_FALSE(next.UseObjectFont());
  EXPECT_TRUE(next.Core().Settings().EditAfterInsert);
  EXPECT_TRUE(next.Workspace()->Model().FreeBands());
  EXPECT_EQ(next.Workspace()->Model().BandsGap(), 7);
  // The files come back in the order they were added, the latest last.
  EXPECT_EQ(next.Commands().File().RecentFiles().ToQStringList(),
            QStringList({Dir.filePath("a, b.kbt"), Dir.filePath("say \"hi\".kbt")}));
  EXPECT_EQ(Inspector().SplitPos(), 90);
  EXPECT_EQ(Inspector().Split1Pos(), 80);
  EXPECT_EQ(Watch().Watches().ToQStringList(), QStringList({"Page#", "[Line]"}));
  // The count belongs to the new watch window and began at 0, so opening must have called
  // UpdateWatches.
  EXPECT_GT(Watch().Updates, 0);
}

TEST_F(DesignerSettingsTest, ASingleWatchWithTheSeparatorComesBackWhole) {
  Open();
  // In the expression this is a backslash and the letter n, not a line break. Read back without
  // care it would become two watches, cut in the middle of the text.
  Watch().Watches().Add("Format('%s\\n', [x])");
  Close();
  Open();
  EXPECT_EQ(Watch().Watches().ToQStringList(), QStringList({"Format('%s\\n', [x])"}));
}

TEST_F(DesignerSettingsTest, ABlackWorkspaceSurvivesARestartWithTheOtherKeys) {
  TkboDesignerForm& form = Open();
  form.Core().SetWorkspaceColor(clBlack);
  form.Core().SetScale(1.5);
  Close();
  TkboDesignerForm& next = Open();
  EXPECT_EQ(next.Core().Settings().WorkspaceColor, clBlack);
  EXPECT_EQ(next.Core().Settings().Scale, 1.5);
  // And it is saved again.
  next.Core().SetScale(0.5);
  // The second save starts from settings that were themselves read with a black workspace, so
  // black must not stop them from being written again.
  Close();
  EXPECT_EQ(Stored(kboDesignerSection(), "Scale"), "0.5");
}

TEST_F(DesignerSettingsTest, AMalformedNumberGivesTheWholeDefaultSet) {
  {
    // The block ends the ini object before the designer opens the same file.
    TIniFile ini(IniName());
    ini.WriteString(kboDesignerSection(), "Saved", "1");
    ini.WriteString(kboDesignerSection(), "Scale", "2");
    ini.WriteString(kboDesignerSection(), "EditAfterInsert", "0");
    // The one bad value. The others are readable and differ from the defaults, Scale 2 against 1
    // and EditAfterInsert off against on, so any of them kept would show below.
    ini.WriteString(kboDesignerSection(), "BandsGap", "many");
  }
  TkboDesignerForm& form = Open();
  EXPECT_EQ(form.Core().Settings().Scale, 1);
  // The built-in default text's, not the file's.
  EXPECT_TRUE(form.Core().Settings().EditAfterInsert);
  EXPECT_EQ(form.Workspace()->Model().BandsGap(), 4);
  // The default text leaves the name column to the inspector (this one
  // has no start of its own: half the width).
  EXPECT_EQ(Inspector().SplitPos(), 120);
}

TEST_F(DesignerSettingsTest, RestoreDefaultsPutsTheOptionsAndDocksBack) {
  TkboDesignerForm& form = Open();
  form.Core().SetScale(3);
  // Moved out of its dock first, so that the dock checks below have something to put back.
  form.Inspector()->setFloating(true);
  form.Commands().Settings().RestoreState(true, false);
  QApplication::processEvents();
  EXPECT_EQ(form.Core().Settings().Scale, 1);
  EXPECT_FALSE(form.Inspector()->isFloating());
  EXPECT_EQ(form.MainWindow()->dockWidgetArea(form.Inspector()), Qt::LeftDockWidgetArea);
  EXPECT_EQ(form.CodeDockSite()->dockWidgetArea(form.WatchWindow()), Qt::BottomDockWidgetArea);
}

TEST_F(DesignerSettingsTest, AFloatingInspectorFloatsAgain) {
  TkboDesignerForm& form = Open();
  form.Inspector()->setFloating(true);
  Close();
  TkboDesignerForm& next = Open();
  EXPECT_TRUE(next.Inspector()->isFloating());
}

TEST_F(DesignerSettingsTest, PreparedPageModeSavesNothing) {
  TkboDesignerForm& form = Open(true);
  form.Core().SetScale(2);
  // The scale was changed, so a save would have something to write; the missing file shows that
  // closing in this mode writes nothing at all.
  Close();
  EXPECT_FALSE(QFile::exists(IniName()));
}

TEST_F(DesignerSettingsTest, ARenamedToolWindowKeepsItsPlaceButNoDockLayoutIsSaved) {
  TkboDesignerForm& form = Open();
  // Qt finds docks by object name, so a layout saved under this name would not fit the next run's
  // inspector. The inspector's own section is named after its class and is written all the same.
  form.Inspector()->setObjectName("MyInspector");
  Close();
  EXPECT_EQ(Stored("Dock5.TkboDesignerForm", "Data"), "<none>");
  EXPECT_EQ(Stored("Dock5.CodeDockSite", "Data"), "<none>");
  EXPECT_NE(Stored("Form5.TkboObjectInspector", "Width"), "<none>");
}

TEST_F(DesignerSettingsTest, NoFolderForTheSettingsSavesNothingAndStillCloses) {
  const QString folder = QFileInfo(IniName()).absolutePath();
  // Only the parent is made. The settings folder itself must not exist yet, or the file below
  // could not take its name.
  ASSERT_TRUE(QDir().mkpath(QFileInfo(folder).absolutePath()));
  QFile blocker(folder);
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder would go
  blocker.close();
  Open().Core().SetScale(2);
  Close();
  // Failing to save is silent: no message appears, and Close has already checked that the window
  // closed.
  EXPECT_TRUE(Dialogs.Messages.empty());
  EXPECT_FALSE(QFileInfo(IniName()).exists());
}

// A saved tool-window layout whose sum fits but whose bytes are broken never
// reaches Qt: the designer starts with its default layout.
TEST_F(DesignerSettingsTest, ABrokenLayoutWithAFittingSumStartsWithTheDefaultLayout) {
  TkboDesignerForm& first = Open();
  // The default place is on the left, so the side on which the inspector turns up tells whether a
  // layout was used or refused.
  first.MainWindow()->addDockWidget(Qt::RightDockWidgetArea, first.Inspector());
  Close();
  const QString section = QStringLiteral("Dock5.TkboDesignerForm");
  const QByteArray saved = QByteArray::fromHex(Stored(section, "Data").toLatin1());
  // Makes sure that the changed offset 12 and the cut of 5 bytes lie well inside the data.
  ASSERT_GT(saved.size(), 40);
  // Qt streams strings as UTF-16 with the high byte first, so each letter follows a zero byte. The
  // length is given because the zeros would otherwise end the literal at once. Index name + 1
  // below is then the letter k itself.
  const qsizetype name = saved.indexOf(QByteArray("\0k\0b\0o", 6));
  ASSERT_GT(name, 0);
  const auto changed = [&saved](qsizetype at, char value) { return kbotest::WithByte(saved, at, value); };
  // The first row is the control: the untouched layout, written by the same loop, must be
  // accepted. That shows the other rows are refused for their bytes and not for the way they are
  // written.
  const struct {
    const char* Name;
    QByteArray Layout;
    Qt::DockWidgetArea Inspector;
  } cases[] = {
      {"as saved", saved, Qt::RightDockWidgetArea},
      {"cut short", saved.left(saved.size() - 5), Qt::LeftDockWidgetArea},
      {"the count of dock areas changed", changed(12, 9), Qt::LeftDockWidgetArea},
      {"a byte of a dock's name flipped", changed(name + 1, 'K'), Qt::LeftDockWidgetArea},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    {
      TIniFile ini(IniName());
      // Declared after the ini object, so it ends first, while the object is still there.
      const auto update = kbo::UpdateScope(ini);
      ini.WriteString(section, "Data", QString::fromLatin1(c.Layout.toHex().toUpper()));
      // The sum is taken over the layout's bytes, not their hex text, and worked out anew for each
      // broken layout. It therefore matches, and only a check of the layout itself can refuse it.
      ini.WriteString(section, "DataCheck",
                      QString::fromLatin1(
                          QCryptographicHash::hash(c.Layout, QCryptographicHash::Sha256).toHex().toUpper()));
    }
    TkboDesignerForm& form = Open();
    EXPECT_EQ(form.MainWindow()->dockWidgetArea(form.Inspector()), c.Inspector);
    EXPECT_FALSE(form.Inspector()->isFloating());
  }
}

// Bounds, sizes and layouts from disk never take the window off the screen
// or stop it from showing.
TEST_F(DesignerSettingsTest, HostileLayoutsLeaveTheWindowOnScreen) {
  {
    TIniFile ini(IniName());
    const auto update = kbo::UpdateScope(ini);
    // Without the mark the file might not count as settings, and the values below would then not
    // be tried at all.
    ini.WriteString(kboDesignerSection(), "Saved", "1");
    ini.WriteString(kboDesignerSection(), "Scale", "1E308");
    ini.WriteString(kboDesignerSection(), "Maximized", "0");
    // Both positions still fit a 32-bit int, so they are read as numbers and not dropped as
    // malformed, yet they lie far off any screen.
    ini.WriteString(kboDesignerSection(), "Left", "-2000000000");
    ini.WriteString(kboDesignerSection(), "Top", "2000000000");
    ini.WriteString(kboDesignerSection(), "Width", "-5");
    ini.WriteString("Form5.TkboObjectInspector", "SplitPos", "-10");
    // One layout has letters that are no hex digits, the other is proper hex but has no DataCheck
    // beside it.
    ini.WriteString("Dock5.TkboDesignerForm", "Data", "00FFZZ");
    ini.WriteString("Dock5.CodeDockSite", "Data", "000000FF00000000DEADBEEF");
  }
  TkboDesignerForm& form = Open();
  // 1E308 is a finite number, so it goes to the upper limit and not to the default of 1.
  EXPECT_EQ(form.Core().Settings().Scale, 20);
  EXPECT_EQ(Inspector().SplitPos(), 120);
  const QList<QRect> screens = kboAvailableScreens();
  ASSERT_FALSE(screens.isEmpty());
  bool onScreen = false;
  // Touching one screen is enough, as the window may lie across several.
  for (const QRect& screen : screens) onScreen = onScreen || screen.intersects(form.frameGeometry());
  EXPECT_TRUE(onScreen);
  EXPECT_EQ(form.MainWindow()->dockWidgetArea(form.Inspector()), Qt::LeftDockWidgetArea);
}

}  // namespace
