#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "designer/core/kboDesignerCore.h"
#include "designer/core/kboDesignerUnits.h"
#include "designer/undo/kboUndoBuffer.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboPage.h"
#include "pages/prepared/kboPictureCache.h"
#include "tests/designer/test_designer.h"

namespace {

class DesignerCoreTest : public ::testing::Test {
 protected:
  DesignerCoreTest() {
    auto* band = kbo::Create<TkboPageHeader>(Designer.ReportPage());
    band->SetName(QStringLiteral("PageHeader1"));
    for (const char* name : {"Memo1", "Memo2"}) kbo::Create<TkboMemoView>(band)->SetName(QLatin1String(name));
    Designer.UpdateObjects();
  }
  TkboComponent* Find(const char* name) { return Designer.Report()->FindObject(QLatin1String(name)); }

  TestDesigner Designer;
  TkboDesignerCore Core{Designer};
};

// A snapshot loaded into the report makes every object anew: the selection
// comes back as the objects of the same names, without the page or the report.
TEST_F(DesignerCoreTest, SelectionComesBackByNameAfterASnapshotReload) {
  Core.UndoBuffer().AddUndo(Designer.Report());
  const double left = Find("Memo2")->Left();
  Find("Memo2")->SetLeft(left + 50);
  Core.UndoBuffer().AddUndo(Designer.Report());
  TkboComponent* before = Find("Memo2");
  Core.SetSelection({Designer.ReportPage(), Designer.Report(), before});
  const QStringList names = Core.SelectionNames();
  EXPECT_EQ(names, QStringList{QStringLiteral("Memo2")});

  Core.UndoBuffer().GetUndo(Designer.Report());
  // The reload made the page anew: its objects are listed from the report.
  auto* page = kbo::As<TkboReportPage>(Find("Page1"));
  ASSERT_NE(page, nullptr);
  Designer.Objects() = page->AllObjects();
  const QList<TkboComponent*> again = Core.ObjectsNamed(names + QStringList{QStringLiteral("Gone")});
  ASSERT_EQ(again.size(), 1);
  EXPECT_EQ(again[0], Find("Memo2"));
  EXPECT_EQ(again[0]->Left(), left);
  // The undo history keeps its pictures in the core's cache.
  EXPECT_EQ(Core.UndoBuffer().PictureCache(), &Core.PictureCache());
}

// The setters are the one way in, and they hold what the views can show.
TEST_F(DesignerCoreTest, SettersHoldTheZoomAndTheGridSteps) {
  struct Case {
    double Value, Scale, Grid;
  } cases[] = {
      {0, 1, 0.1}, {100, kboMaxScale, 100}, {-3, kboMinScale, 0.1}, {NAN, kboMinScale, 0.1}, {2.5, 2.5, 2.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "value " << c.Value);
    TkboDesignerCore core(Designer);
    core.SetScale(c.Value);
    core.SetCmGridSize(c.Value);
    EXPECT_DOUBLE_EQ(core.Settings().Scale, c.Scale);
    EXPECT_DOUBLE_EQ(core.Settings().Grid1, c.Grid);
    TkboDesignerSettings read;
    read.Scale = c.Value;
    core.SetSettings(read);
    EXPECT_DOUBLE_EQ(core.Settings().Scale, c.Scale);
  }
}

// The page shown has its own units; the report pages' units stay in the settings.
TEST_F(DesignerCoreTest, UnitsConvertAndChooseTheirGrid) {
  Core.SetReportPageUnits(duInches);
  Core.SetUnits(duPixels);
  EXPECT_EQ(Core.ReportPageUnits(), duInches);
  EXPECT_DOUBLE_EQ(Core.mmToUnits(25.4), 96);
  EXPECT_DOUBLE_EQ(Core.UnitsTomm(96), 25.4);
  Core.SetPixelGridSize(8);
  EXPECT_DOUBLE_EQ(Core.UnitGrid().X, 8);
  Core.SetUnits(duInches);
  EXPECT_DOUBLE_EQ(Core.mmToUnits(25.4), 1);
}

// Every change goes through a setter of the core, which announces it: the
// views follow the announcements only.
TEST_F(DesignerCoreTest, EveryChangeIsAnnouncedByTheSetterThatMadeIt) {
  QStringList heard;
  QObject::connect(&Core, &TkboDesignerCore::SettingChanged,
                   [&](TkboDesignerSetting s) { heard << QStringLiteral("setting %1").arg(int(s)); });
  QObject::connect(&Core, &TkboDesignerCore::SelectionChanged, [&](const QObject* sender) {
    heard << (sender ? QStringLiteral("selection by ") + sender->objectName() : QStringLiteral("selection"));
  });
  QObject::connect(&Core, &TkboDesignerCore::PageChanged, [&] { heard << QStringLiteral("page"); });
  QObject::connect(&Core, &TkboDesignerCore::Modified, [&](const QObject* sender) {
    heard << (sender ? QStringLiteral("modified by ") + sender->objectName() : QStringLiteral("modified"));
  });
  using S = TkboDesignerSetting;
  const auto setting = [](S s) { return QStringLiteral("setting %1").arg(int(s)); };
  const struct {
    std::function<void()> Change;
    QStringList Heard;
  } cases[] = {
      {[&] { Core.SetShowGrid(false); }, {setting(S::ShowGrid)}},
      {[&] { Core.SetGridAlign(false); }, {setting(S::GridAlign)}},
      {[&] { Core.SetDialogGridSize(8); }, {setting(S::GridSizes)}},
      {[&] { Core.SetDialogGridSize(0); }, {}},
      {[&] { Core.SetMemoFont(QStringLiteral("DejaVu Sans"), 12); }, {setting(S::MemoFont)}},
      {[&] { Core.SetUseObjectFont(false); }, {setting(S::MemoFont)}},
      {[&] { Core.SetBandsGap(7); }, {setting(S::BandsGap)}},
      {[&] { Core.SetFreeBands(true); }, {setting(S::FreeBands)}},
      {[&] { Core.SetGridLCD(true); }, {setting(S::GridLCD)}},
      {[&] { Core.SetShowBandCaptions(false); }, {setting(S::ShowBandCaptions)}},
      {[&] { Core.SetUnits(duInches); }, {setting(S::Units)}},
      {[&] { Core.SetSelection({Find("Memo1")}, &Designer); }, {QStringLiteral("selection by Designer")}},
      {[&] { Core.SelectNamed({QStringLiteral("Memo2")}); }, {QStringLiteral("selection")}},
      {[&] { Core.SelectNamed({QStringLiteral("Gone")}); }, {}},
      {[&] { Core.Modify(); }, {QStringLiteral("modified")}},
      {[&] { Core.SetPage(nullptr); }, {QStringLiteral("page")}},
  };
  Designer.setObjectName(QStringLiteral("Designer"));
  for (const auto& c : cases) {
    heard.clear();
    c.Change();
    EXPECT_EQ(heard, c.Heard);
  }
  EXPECT_EQ(Core.SelectedObjects(), QList<TkboComponent*>{Find("Memo2")});
  EXPECT_EQ(Designer.Page(), nullptr);
  const TkboDesignerSettings& s = Core.Settings();
  EXPECT_EQ(std::tuple(s.ShowGrid, s.GridAlign, s.Grid4, s.MemoFontName, s.MemoFontSize, s.UseObjectFont),
            std::tuple(false, false, 8.0, QStringLiteral("DejaVu Sans"), 12, false));
  EXPECT_EQ(std::tuple(s.BandsGap, s.FreeBands, s.GridLCD, s.ShowBandCaptions),
            std::tuple(7, true, true, false));
  // A freed object leaves the lists with its removal.
  Core.RemoveObject(Find("Memo2"));
  EXPECT_FALSE(Core.Objects().contains(Find("Memo2")));
  EXPECT_TRUE(Core.SelectedObjects().isEmpty());
  // Settings read from a file announce each setting, but the units shown
  // are the page's.
  heard.clear();
  Core.SetSettings(TkboDesignerSettings());
  EXPECT_EQ(heard.size(), int(S::ShowStartup));
  EXPECT_FALSE(heard.contains(setting(S::Units)));
  EXPECT_EQ(Core.Units(), duInches);
}

}  // namespace
