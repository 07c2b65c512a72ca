// The layout store: forms, tool bars and dock sites saved to a settings
// file and restored, and the settings files a user or another program may
// leave behind, which never crash nor put a window out of reach.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>

#include "platform/io/kboIniFile.h"
#include "preview/layout/kboDock.h"
#include "preview/layout/kboDockLayoutCheck.h"
#include "preview/layout/kboDockSite.h"
#include "tests/changed_bytes.h"

namespace {

// Whether a window at Rect is within reach: its top-left corner on one of
// the available screens and no larger than that screen (the window
// manager's frame comes around it).
bool OnAScreen(const QRect& rect) {
  // Only the corner and the size are compared, so a window hanging over the right or bottom edge
  // of its screen still passes. With no screens at all the loop never runs and the answer is
  // false.
  for (const QRect& screen : kboAvailableScreens())
    if (screen.contains(rect.topLeft()) && rect.width() <= screen.width() && rect.height() <= screen.height())
      return true;
  return false;
}

// gtest builds a new fixture for each test, so every test starts with its own empty settings and a
// fresh, hidden form.
class LayoutStore : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = std::make_unique<QWidget>();
    // The object name becomes part of the section name: the tests read and write
    // "Form5.TkboTestForm", so both must change together.
    Form->setObjectName(QStringLiteral("TkboTestForm"));
    Form->setGeometry(40, 50, 300, 200);
  }
  QRect Screen() const { return kboAvailableScreens().value(0); }

  TMemIniFile Ini;
  // Owns every widget a test creates with Form as its parent, such as buttons, docks and dock
  // sites. Declared after Ini, it is destroyed first.
  std::unique_ptr<QWidget> Form;
};

TEST_F(LayoutStore, AFormComesBackWhereItWasLeft) {
  // The form must be visible when it is saved, or Visible would be stored as 0 and the last check
  // of this test would fail.
  Form->show();
  kboSaveFormState(Ini, *Form);
  EXPECT_EQ(Ini.ReadString("Form5.TkboTestForm", "Width", ""), "300");
  EXPECT_EQ(Ini.ReadString("Form5.TkboTestForm", "Maximized", ""), "0");
  EXPECT_EQ(Ini.ReadString("Form5.TkboTestForm", "Visible", ""), "1");
  EXPECT_TRUE(Ini.ValueExists("Form5.TkboTestForm", "Dock5"));
  // Bounds and visibility both differ from the saved ones here, so the checks below pass only if
  // the restore really sets them.
  Form->setGeometry(10, 10, 120, 100);
  Form->hide();
  kboRestoreFormState(Ini, *Form);
  EXPECT_EQ(Form->geometry(), QRect(40, 50, 300, 200));
  EXPECT_TRUE(Form->isVisible());
}

TEST_F(LayoutStore, AMaximizedFormKeepsItsBoundsAndOpensMaximized) {
  Form->showMaximized();
  kboSaveFormState(Ini, *Form);
  EXPECT_TRUE(Ini.ReadBool("Form5.TkboTestForm", "Maximized", false));
  // 300 is the width from SetUp: a maximized form stores its normal bounds, not the size of the
  // screen it fills.
  EXPECT_EQ(Ini.ReadInteger("Form5.TkboTestForm", "Width", 0), 300);
  // A second window with the same object name reads the same section. It was never given bounds,
  // so the 300 x 200 checked at the end can only come from the settings.
  auto other = std::make_unique<QWidget>();
  other->setObjectName(QStringLiteral("TkboTestForm"));
  kboRestoreFormState(Ini, *other);
  EXPECT_TRUE(other->windowState() & Qt::WindowMaximized);
  // Saved as a normal window, it opens as one.
  Ini.WriteBool("Form5.TkboTestForm", "Maximized", false);
  // The window is still maximized from the restore before, so this one has to clear that state and
  // not merely leave it unset.
  kboRestoreFormState(Ini, *other);
  EXPECT_FALSE(other->windowState() & Qt::WindowMaximized);
  EXPECT_EQ(other->geometry().size(), QSize(300, 200));
}

// The settings are empty here. The window state is left alone, yet the form ends up visible
// although the test never shows it: a restore without a section still shows the form.
TEST_F(LayoutStore, AMissingSectionKeepsTheFormAsItIs) {
  Form->setWindowState(Qt::WindowMaximized);
  kboRestoreFormState(Ini, *Form);
  EXPECT_TRUE(Form->windowState() & Qt::WindowMaximized);
  EXPECT_TRUE(Form->isVisible());
}

// Settings files as a user's editor or another program may leave them.
TEST_F(LayoutStore, HostileFormBoundsAreFittedToTheScreen) {
  struct Case {
    const char* name;
    const char* text;
  };
  // Each text is the body of the form's section. At the integer ends, Left plus Width does not fit
  // in an int, so fitting must not depend on a plain sum of the two.
  const Case cases[] = {
      {"zero size", "Left=10\nTop=10\nWidth=0\nHeight=0"},
      {"negative size", "Width=-500\nHeight=-1"},
      {"beyond the screen", "Width=100000\nHeight=2147483647"},
      {"off every screen", "Left=-100000\nTop=99999999\nWidth=300\nHeight=200"},
      {"at the integer ends", "Left=2147483647\nTop=-2147483648\nWidth=2147483647\nHeight=2147483647"},
      {"no numbers", "Left=left\nTop=\nWidth=wide\nHeight=$ZZ\nMaximized=perhaps\nVisible=x"},
      {"hex numbers", "Left=$7FFFFFFF\nTop=$80000000\nWidth=$10\nHeight=$FFFFFFFF"},
      {"dock site of the wrong kind", "Dock5=Button1"},
      {"dock site that is none", "Dock5=Nothing\\..\\x"},
  };
  // Gives "Dock5=Button1" a real widget to name, one that is not a dock site. The restore must
  // neither treat it as a site nor move it, which the parent check in the loop confirms.
  auto* button = new QPushButton(Form.get());
  button->setObjectName(QStringLiteral("Button1"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts the form back to known bounds, so that one case's result cannot carry over into the
    // next.
    Form->setGeometry(40, 50, 300, 200);
    Ini.SetText(QStringLiteral("[Form5.TkboTestForm]\n") + QString::fromUtf8(c.text));
    kboRestoreFormState(Ini, *Form);
    EXPECT_TRUE(OnAScreen(Form->geometry())) << Form->geometry().x() << "," << Form->geometry().y() << " "
                                             << Form->width() << "x" << Form->height();
    // OnAScreen sets no lower limit on the size, so an empty window would pass it; this check
    // rules that out.
    EXPECT_GT(Form->width(), 0);
    EXPECT_EQ(button->parentWidget(), Form.get());
  }
}

// The screens stand side by side: the first covers x 0 to 1279, the second x 1280 to 2079 with
// only 600 rows.
TEST(FitToScreens, KeepsARectangleOnTheScreenItOverlapsMost) {
  const QList<QRect> screens{QRect(0, 0, 1280, 1024), QRect(1280, 0, 800, 600)};
  struct Case {
    QRect in, out;
  };
  // At x 1200 a width of 400 has 80 pixels on the first screen and 320 on the second, so it moves
  // to 1280. At (1900, 500) it is pushed back to 2080 - 400 = 1680 and 600 - 300 = 300. A
  // rectangle that touches neither screen goes to the first: 1280 - 400 = 880 and 1024 - 300 =
  // 724.
  const Case cases[] = {
      {QRect(100, 100, 400, 300), QRect(100, 100, 400, 300)},
      {QRect(1500, 100, 400, 300), QRect(1500, 100, 400, 300)},
      {QRect(1900, 500, 400, 300), QRect(1680, 300, 400, 300)},
      {QRect(1200, 0, 400, 300), QRect(1280, 0, 400, 300)},
      {QRect(-5000, -5000, 400, 300), QRect(0, 0, 400, 300)},
      {QRect(100, 100, 5000, 5000), QRect(0, 0, 1280, 1024)},
      {QRect(3000, 3000, 400, 300), QRect(880, 724, 400, 300)},
  };
  for (const Case& c : cases) EXPECT_EQ(kboFitToScreens(c.in, screens), c.out) << c.in.x() << "," << c.in.y();
  // Without any screen there is nothing to fit to, and the rectangle comes back unchanged.
  EXPECT_EQ(kboFitToScreens(QRect(5, 5, 10, 10), {}), QRect(5, 5, 10, 10));
}

TEST_F(LayoutStore, AToolBarKeepsItsVisibility) {
  QMainWindow main;
  main.setObjectName(QStringLiteral("Main"));
  auto* bar = main.addToolBar(QStringLiteral("Text"));
  bar->setObjectName(QStringLiteral("TextTB"));
  main.show();
  bar->hide();
  kboSaveToolbarState(Ini, *bar);
  EXPECT_EQ(Ini.ReadString("ToolBar5.TextTB", "Visible", ""), "0");
  EXPECT_EQ(Ini.ReadString("ToolBar5.TextTB", "Float", ""), "0");
  // Dock5 holds the object name of the window the bar is docked in.
  EXPECT_EQ(Ini.ReadString("ToolBar5.TextTB", "Dock5", ""), "Main");
  bar->show();
  kboRestoreToolbarState(Ini, *bar);
  EXPECT_TRUE(bar->isHidden());
  // A plain tool bar panel gets its bounds back too.
  QWidget panel(Form.get());
  panel.setObjectName(QStringLiteral("ToolBar"));
  panel.setGeometry(0, 0, 200, 30);
  kboSaveToolbarState(Ini, panel);
  panel.setGeometry(5, 5, 50, 50);
  kboRestoreToolbarState(Ini, panel);
  EXPECT_EQ(panel.geometry(), QRect(0, 0, 200, 30));
}

// ---- Dock sites.

class DockSites : public LayoutStore {
 protected:
  void SetUp() override {
    // Must come first: it creates Form, which is the parent of everything made below.
    LayoutStore::SetUp();
    Site = new TkboDockSite(Form.get(), TkboDockSide::Left);
    Site->setObjectName(QStringLiteral("LeftDockSite1"));
    Site->OwnerForm = Form.get();
    Site->setCentralWidget(new QWidget);
    // The order of these two calls matters: Inspector is docked before Tree, and the search by
    // part of a name expects the earlier one to win.
    Inspector = AddTool(QStringLiteral("kboObjectInspector"));
    Tree = AddTool(QStringLiteral("kboReportTreeForm"));
    auto* layout = new QHBoxLayout(Form.get());
    layout->addWidget(Site);
    layout->addWidget(Site->Splitter());
    layout->addStretch();
    // Shown only once the layout is complete. A child of a hidden window never counts as visible,
    // so the splitter tests need the form on screen.
    Form->show();
  }
  QDockWidget* AddTool(const QString& name) {
    auto* tool = new QDockWidget(name, Form.get());
    // Qt's saved window state identifies docks by object name, so a dock without one could not be
    // matched again on restore.
    tool->setObjectName(name);
    tool->setWidget(new QWidget);
    Site->Dock(tool);
    return tool;
  }

  TkboDockSite* Site = nullptr;
  QDockWidget* Inspector = nullptr;
  QDockWidget* Tree = nullptr;
};

TEST_F(DockSites, TheLayoutRoundTripsAsUpperCaseHex) {
  // Extent and Size get different values, so a mix-up of the stored Width and Size would show.
  Site->SetExtent(180);
  Site->Size = 150;
  Site->tabifyDockWidget(Inspector, Tree);
  kboSaveDockSiteState(Ini, *Site);
  const QString data = Ini.ReadString("Dock5.LeftDockSite1", "Data", "");
  EXPECT_FALSE(data.isEmpty());
  EXPECT_EQ(data, data.toUpper());
  EXPECT_EQ(Ini.ReadInteger("Dock5.LeftDockSite1", "Width", 0), 180);
  EXPECT_EQ(Ini.ReadInteger("Dock5.LeftDockSite1", "Size", 0), 150);
  // Undone, then restored.
  Site->removeDockWidget(Tree);
  // Removing the dock and docking it again takes it out of the tab group. The check for no tabs
  // below proves that the later tabs come from the restore.
  Site->Dock(Tree);
  Site->SetExtent(90);
  Site->Size = 7;
  EXPECT_TRUE(Site->tabifiedDockWidgets(Inspector).isEmpty());
  kboRestoreDockSiteState(Ini, *Site);
  EXPECT_EQ(Site->tabifiedDockWidgets(Inspector), QList<QDockWidget*>{Tree});
  EXPECT_EQ(Site->width(), 180);
  EXPECT_EQ(Site->Size, 150);
}

// Qt restores whatever a layout's bytes say, and crashes on some it never
// writes: a layout changed since it was saved, or saved without its sum,
// leaves the docks as they are.
TEST_F(DockSites, OnlyALayoutUnchangedSinceItWasSavedIsRestored) {
  Site->tabifyDockWidget(Inspector, Tree);
  kboSaveDockSiteState(Ini, *Site);
  const QString saved = Ini.Text();
  const QString data = Ini.ReadString("Dock5.LeftDockSite1", "Data", "");
  ASSERT_GT(data.size(), 40);
  Site->removeDockWidget(Tree);
  Site->Dock(Tree);
  // Swaps one hex digit for another: a 0 becomes 1 and anything else becomes 0. The text therefore
  // always differs but stays valid hex of the same length, so a refusal cannot be blamed on
  // malformed text.
  const auto changed = [&](qsizetype at) {
    QString text = data;
    text[at] = text[at] == u'0' ? u'1' : u'0';
    return text;
  };
  const struct {
    const char* Name;
    QString Data;
    bool Sum;
  } cases[] = {
      {"as saved", data, true},
      {"one value changed", changed(data.size() / 2), true},
      {"its last byte changed", changed(data.size() - 1), true},
      {"without its sum", data, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Ini.SetText(saved);
    // Only Data is replaced; DataCheck keeps the value written by the save, so a changed layout no
    // longer agrees with it.
    Ini.WriteString("Dock5.LeftDockSite1", "Data", c.Data);
    if (!c.Sum) Ini.DeleteKey("Dock5.LeftDockSite1", "DataCheck");
    kboRestoreDockSiteState(Ini, *Site);
    // The expected result hangs on the case's name, so renaming "as saved" would turn its
    // expectation around.
    const bool restored = QLatin1String(c.Name) == QLatin1String("as saved");
    EXPECT_EQ(Site->tabifiedDockWidgets(Inspector),
              restored ? QList<QDockWidget*>{Tree} : QList<QDockWidget*>{});
    // Takes the tabs apart again, since the refused layouts that follow must find the docks
    // untabbed.
    if (restored) {
      Site->removeDockWidget(Tree);
      Site->Dock(Tree);
    }
  }
}

// Qt reads whatever a layout's bytes say: only the format a main window
// writes, naming the docks and tool bars it has, passes the check.
TEST_F(DockSites, OnlyALayoutTheWindowCouldHaveWrittenPassesTheCheck) {
  QMainWindow main;
  main.setObjectName(QStringLiteral("Main"));
  main.setCentralWidget(new QWidget);
  QToolBar* bar = main.addToolBar(QStringLiteral("Text"));
  bar->setObjectName(QStringLiteral("TextTB"));
  Site->tabifyDockWidget(Inspector, Tree);
  const QByteArray tabbed = Site->saveState();
  Site->removeDockWidget(Tree);
  Site->Dock(Tree);
  Tree->setFloating(true);
  // Two docks in a sequence: the area count at 9, the sequence's marker at
  // 25, its orientation at 26 and its count at 27, the first area's size at 17.
  const QByteArray saved = Site->saveState();
  Tree->setFloating(false);
  // The cases below patch fixed offsets. If the state opened differently, they would damage other
  // bytes than their names say, so the test stops here instead.
  ASSERT_EQ(saved.mid(0, 9), QByteArray::fromHex("000000ff00000000fd"));
  const auto changed = [&saved](qsizetype at, char value) { return kbotest::WithByte(saved, at, value); };
  // Numbers are stored high byte first. The counts at 9 and 27 are therefore changed in their last
  // bytes, 12 and 30, while byte 17 is the highest of a size: 0x7f there makes it at least
  // 2130706432.
  const struct {
    const char* Name;
    QByteArray Layout;
    bool Fits;
  } cases[] = {
      {"as saved", saved, true},
      {"tabbed", tabbed, true},
      {"cut short", saved.left(saved.size() / 2), false},
      {"one byte short", saved.chopped(1), false},
      {"a byte after it", saved + '\0', false},
      {"another version", changed(7, 1), false},
      {"more dock areas than a window has", changed(12, 5), false},
      {"a sequence counting one more", changed(30, char(saved[30] + 1)), false},
      {"a marker flipped", changed(25, char(~saved[25])), false},
      {"an orientation Qt lacks", changed(26, 3), false},
      {"a size beyond any widget", changed(17, 0x7f), false},
      {"nothing", QByteArray(), false},
      {"the version alone", saved.left(8), false},
      {"without its tool bars", saved.left(saved.lastIndexOf(char(0xfc))), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(kboDockLayoutFits(c.Layout, *Site), c.Fits);
  }
  // Names the window lacks, or a dock named twice.
  EXPECT_FALSE(kboDockLayoutFits(saved, main));
  // Both docks share a name only while the state is written. The real name is back before the
  // check, so the refusal comes from the layout and not from the window.
  Tree->setObjectName(Inspector->objectName());
  const QByteArray twice = Site->saveState();
  Tree->setObjectName(QStringLiteral("kboReportTreeForm"));
  EXPECT_FALSE(kboDockLayoutFits(twice, *Site));
  // A main window's tool bars pass as its docks do.
  EXPECT_TRUE(kboDockLayoutFits(main.saveState(), main));
  // Renamed for the save alone: the layout then names a bar "Other" that the window does not have
  // when it is checked.
  bar->setObjectName(QStringLiteral("Other"));
  const QByteArray renamed = main.saveState();
  bar->setObjectName(QStringLiteral("TextTB"));
  EXPECT_FALSE(kboDockLayoutFits(renamed, main));
  EXPECT_FALSE(kboDockLayoutFits(main.saveState(), *Site));
  // A tool bar's floating frame as Qt packs it (321 x 67 at 123, 45) passes;
  // packed as large as it goes, it does not.
  QByteArray floating = main.saveState();
  // Eight bytes replace eight, so the length and everything before them stay as saved and the
  // frame alone decides the result.
  floating.replace(floating.size() - 8, 8, QByteArray::fromHex("028300f50043802c"));
  EXPECT_TRUE(kboDockLayoutFits(floating, main));
  floating.replace(floating.size() - 8, 8, QByteArray::fromHex("feffffffff000000"));
  EXPECT_FALSE(kboDockLayoutFits(floating, main));
}

TEST_F(DockSites, HostileDockSettingsAreIgnoredOrClamped) {
  struct Case {
    const char* name;
    QString text;
    int width, size;
  };
  // The two numbers are the expected width and Size. A missing or refused value leaves the preset
  // 120 or 100, while a good one counts even beside bad Data, as Width=130 does. Hex takes two
  // digits a byte, so the oversized text is one byte over the limit. An expected width of 0 means
  // that only the form's width is checked as a limit.
  const Case cases[] = {
      {"no section", QString(), 120, 100},
      {"malformed hex", "Data=ZZ00GG\nWidth=130", 130, 100},
      {"odd hex", "Data=ABC\nSize=0", 120, 100},
      {"hex no layout can hold", "Data=" + QString(64, 'A') + "\nSize=-4", 120, 100},
      {"a layout cut short", QString(), 120, 100},
      {"oversized hex", "Data=" + QString(2 * kboMaxDockLayoutBytes + 2, '0') + "\nSize=200", 120, 200},
      {"sizes beyond the form", "Width=100000\nHeight=100000", 0, 100},
      {"negative sizes", "Width=-20\nHeight=-20", 120, 100},
  };
  // A real layout, cut in half.
  Site->SetExtent(120);
  kboSaveDockSiteState(Ini, *Site);
  // Read before the loop, because each case replaces the whole settings text.
  const QString whole = Ini.ReadString("Dock5.LeftDockSite1", "Data", "");
  // Taken by copy, because the cut layout is known only at run time and is filled into the case
  // here.
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    if (QLatin1String(c.name) == QLatin1String("a layout cut short"))
      c.text = "Data=" + whole.left(whole.size() / 2);
    Site->SetExtent(120);
    Site->Size = 100;
    Ini.SetText(c.text.isEmpty() ? QString() : "[Dock5.LeftDockSite1]\n" + c.text);
    kboRestoreDockSiteState(Ini, *Site);
    if (c.width)
      EXPECT_EQ(Site->width(), c.width);
    else
      EXPECT_LE(Site->width(), 300) << "no wider than the form";
    EXPECT_EQ(Site->Size, c.size);
    EXPECT_FALSE(Inspector->isFloating());
    EXPECT_EQ(Inspector->parentWidget(), Site);
  }
}

TEST_F(DockSites, TheGripCollapsesAndExpandsTheSite) {
  Site->SetExtent(150);
  Site->Size = 100;
  TDockSplitter* splitter = Site->Splitter();
  // With a length of 200 the centre is at 100, so the grip runs from 80 to 120 and its outermost
  // points inside are 81 and 119.
  splitter->resize(TDockSplitter::Thickness, 200);
  // The grip: 40 pixels centred along the bar, ends excluded.
  for (const int y : {81, 100, 119}) EXPECT_TRUE(splitter->OnGrip(QPoint(2, y))) << y;
  for (const int y : {80, 120, 0}) EXPECT_FALSE(splitter->OnGrip(QPoint(2, y))) << y;
  // Collapsing stores the current width in Size, replacing the 100 set above; the second call
  // takes the width back from there.
  splitter->Toggle();
  EXPECT_EQ(Site->width(), 0);
  EXPECT_EQ(Site->Size, 150);
  splitter->Toggle();
  EXPECT_EQ(Site->width(), 150);
  // Pressed off the grip, a drag resizes the site; on it, a press collapses it.
  const auto mouse = [&](QEvent::Type type, QPoint at) {
    QMouseEvent event(type, QPointF(at), splitter->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(splitter, &event);
  };
  // y 10 is off the grip. Dragging from x 2 to 32 adds 30 to the width of 150.
  mouse(QEvent::MouseButtonPress, QPoint(2, 10));
  mouse(QEvent::MouseMove, QPoint(32, 10));
  mouse(QEvent::MouseButtonRelease, QPoint(32, 10));
  EXPECT_EQ(Site->width(), 180);
  // The press alone collapses the site, without waiting for the release, and Size takes over the
  // dragged width of 180.
  mouse(QEvent::MouseButtonPress, QPoint(2, 100));
  EXPECT_EQ(Site->width(), 0);
  EXPECT_EQ(Site->Size, 180);
}

TEST_F(DockSites, TheSplitterShowsWhileAToolWindowIsDocked) {
  EXPECT_TRUE(Site->Splitter()->isVisible());
  Inspector->hide();
  EXPECT_TRUE(Site->Splitter()->isVisible());
  Tree->hide();
  EXPECT_FALSE(Site->Splitter()->isVisible());
  Tree->show();
  EXPECT_TRUE(Site->Splitter()->isVisible());
  // Inspector is still hidden, so Tree is the only window left in the site. Floating counts as
  // leaving it, even though Tree itself stays visible.
  Tree->setFloating(true);
  EXPECT_FALSE(Site->Splitter()->isVisible());
}

TEST_F(DockSites, AToolWindowIsFoundByPartOfItsNameFirstMatchWinning) {
  EXPECT_EQ(Site->FindDockedWindow(QStringLiteral("Inspector")), Inspector);
  // Both names contain "kbo", so the window docked first is the answer. An empty text, which every
  // name contains, deliberately finds nothing.
  EXPECT_EQ(Site->FindDockedWindow(QStringLiteral("kbo")), Inspector);
  EXPECT_EQ(Site->FindDockedWindow(QStringLiteral("TreeForm")), Tree);
  EXPECT_EQ(Site->FindDockedWindow(QString()), nullptr);
  EXPECT_EQ(Site->FindDockedWindow(QStringLiteral("Watch")), nullptr);
}

TEST_F(DockSites, AFormNamingItsSiteDocksThere) {
  Site->removeDockWidget(Tree);
  // Moves the tool window out of the site entirely, so that finding the site as its parent
  // afterwards proves the restore docked it.
  Tree->setParent(Form.get());
  Ini.SetText(QStringLiteral("[Form5.kboReportTreeForm]\nDock5=LeftDockSite1\nVisible=1"));
  kboRestoreFormState(Ini, *Tree);
  EXPECT_EQ(Tree->parentWidget(), Site);
  EXPECT_EQ(Site->dockWidgetArea(Tree), Qt::LeftDockWidgetArea);
  kboSaveFormState(Ini, *Tree);
  EXPECT_EQ(Ini.ReadString("Form5.kboReportTreeForm", "Dock5", ""), "LeftDockSite1");
}

}  // namespace
