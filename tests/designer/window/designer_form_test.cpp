// The designer window on a real report, offscreen, with the test dialog
// service answering its questions.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "designer/core/kboDesignerCore.h"
#include "designer/options/kboDesigner.h"
#include "designer/seams/kboDesignerServices.h"
#include "designer/seams/kboToolWindows.h"
#include "designer/undo/kboUndoBuffer.h"
#include "designer/window/kboCodeCommands.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboDisplayCommands.h"
#include "designer/window/kboEditCommands.h"
#include "designer/window/kboFileCommands.h"
#include "designer/window/kboSettingsCommands.h"
#include "designer/workspace/kboDesignerWorkspace.h"
#include "model/bases/kboCustomWizard.h"
#include "model/bases/kboRegistries.h"
#include "model/data/kboDataSet.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/report/kboSubreport.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboException.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/ui/kboDialogs.h"
#include "preview/dialogs/kboPreviewPageSettings.h"
#include "tests/designer/synthetic_input.h"
#include "tests/designer/window/property_window_doubles.h"
#include "ui_kboDesignerForm.h"

namespace {

// A tool-bar wizard that brings no picture of its own; its description
// stands for one in the interface language.
QString ToolbarWizardText = QStringLiteral("Toolbar wizard");

class ToolbarWizard : public TkboCustomWizard {
  KBO_CLASS(ToolbarWizard, TkboCustomWizard)
 public:
  using TkboCustomWizard::TkboCustomWizard;
  QString GetDescription() const override { return ToolbarWizardText; }
  bool Execute() override { return false; }
};

}  // namespace

KBO_CLASS_INFO(ToolbarWizard, c) {}

namespace {

// Whether Pixmap shows something: any pixel not fully transparent.
bool Painted(const QPixmap& pixmap) {
  const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) != 0) return true;
  return false;
}

QStringList TabCaptions(const TkboDesignerForm& form) {
  QStringList captions;
  for (int i = 0; i < form.Tabs()->count(); ++i) captions << form.Tabs()->tabText(i);
  return captions;
}

class DesignerFormTest : public ::testing::Test {
 protected:
  void SetUp() override { Report = kbo::Create<TkboReport>(nullptr); }
  void TearDown() override {
    delete Form.data();
    TObject::Free(Report);
    kboToolFactories().Inspector = nullptr;
  }

  // The window as the report's entry makes it, shown.
  TkboDesignerForm& Open() {
    Form = static_cast<TkboDesignerForm*>(kboDesignerClass(nullptr, Report, false));
    Report->SetDesigner(Form);
    Form->show();
    return *Form;
  }

  // A data page, then Page1 with a master data band named Name at Top.
  TkboMasterData* AddBand(const QString& name, double top, double height) {
    if (!Report->FindObject(QStringLiteral("Page1"))) {
      kbo::Create<TkboDataPage>(Report)->SetName(QStringLiteral("Data"));
      kbo::Create<TkboReportPage>(Report)->SetName(QStringLiteral("Page1"));
    }
    auto* band = kbo::Create<TkboMasterData>(Report->FindObject(QStringLiteral("Page1")));
    band->SetName(name);
    band->SetBounds(0, top, 700, height);
    return band;
  }
  // A memo in Band at Top.
  static TkboMemoView* AddMemo(TkboComponent* band, const QString& name, double top) {
    auto* memo = kbo::Create<TkboMemoView>(band);
    memo->SetName(name);
    memo->SetBounds(10, top, 100, 20);
    return memo;
  }

  // Closes it as the user would; true when it closed.
  bool Close() { return Form->close(); }

  TestDialogService Dialogs;
  TkboReport* Report = nullptr;
  QPointer<TkboDesignerForm> Form;
};

TEST_F(DesignerFormTest, AReportWithoutPagesGetsDataAndPage1AndShowsPage1) {
  TkboDesignerForm& form = Open();
  EXPECT_EQ(TabCaptions(form), QStringList({"Code", "Data", "Page1"}));
  EXPECT_EQ(form.Tabs()->currentIndex(), 2);
  ASSERT_TRUE(form.Page());
  EXPECT_EQ(form.Page()->Name(), "Page1");
  EXPECT_EQ(form.windowTitle(), "Kobalo - Untitled.kbt");
  // One window: the menus, tool bars and docks live inside it.
  EXPECT_FALSE(form.MainWindow()->isWindow());
  EXPECT_TRUE(form.MainWindow()->isVisible());
  // Objects: the page's objects, then the report and the page, the page selected.
  EXPECT_EQ(form.Objects().Live().mid(form.Objects().size() - 2),
            QList<TkboComponent*>({Report, form.Page()}));
  EXPECT_EQ(form.SelectedObjects(), QList<TkboComponent*>({form.Page()}));
}

// Every button of the designer's tool bars shows its glyph (no caption),
// greyed when disabled, with its caption as the tooltip.
TEST_F(DesignerFormTest, EveryToolBarButtonShowsItsGlyph) {
  kboWizards().RegisterWithBitmaps(ToolbarWizard::StaticClassInfo(), nullptr, true, nullptr);
  const kbo::ScopeGuard unregister([] { kboWizards().Unregister(ToolbarWizard::StaticClassInfo()); });
  TkboDesignerForm& form = Open();
  QList<QToolButton*> buttons;
  for (const char* name : {"StandardTB", "TextTB", "FrameTB", "AlignTB", "ExtraToolsTB"}) {
    auto* bar = form.findChild<QToolBar*>(QLatin1String(name));
    ASSERT_TRUE(bar) << name;
    for (QAction* action : bar->actions()) {
      if (action->isSeparator()) continue;
      auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
      // The combo boxes are no buttons.
      if (button) buttons << button;
    }
  }
  auto* code = form.findChild<QWidget*>(QStringLiteral("CodeTB"));
  ASSERT_TRUE(code);
  buttons << code->findChildren<QToolButton*>();
  ASSERT_GE(buttons.size(), 50);
  EXPECT_TRUE(std::any_of(buttons.begin(), buttons.end(), [](const QToolButton* b) {
    return b->toolTip() == QStringLiteral("Toolbar wizard");
  }));
  for (QToolButton* button : buttons) {
    const QString name =
        button->defaultAction() ? button->defaultAction()->objectName() : button->objectName();
    SCOPED_TRACE(name.toStdString());
    const QIcon icon = button->icon();
    ASSERT_FALSE(icon.isNull());
    const QPixmap normal = icon.pixmap(16, 16, QIcon::Normal);
    const QPixmap disabled = icon.pixmap(16, 16, QIcon::Disabled);
    EXPECT_TRUE(Painted(normal));
    EXPECT_NE(normal.toImage(), disabled.toImage());
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_FALSE(button->toolTip().isEmpty());
  }
}

TEST_F(DesignerFormTest, ADotMatrixReportGetsADotMatrixPageInCharacters) {
  Report->SetDotMatrixReport(true);
  TkboDesignerForm& form = Open();
  EXPECT_TRUE(kbo::As<TkboDMPPage>(form.Page()));
  EXPECT_EQ(form.Core().Units(), duChars);
}

TEST_F(DesignerFormTest, UndoAndRedoAreDisabledRightAfterOpening) {
  TkboDesignerForm& form = Open();
  EXPECT_EQ(form.Core().UndoBuffer().UndoCount(), 1);
  EXPECT_FALSE(form.Commands().Action(cmUndo)->isEnabled());
  EXPECT_FALSE(form.Commands().Action(cmRedo)->isEnabled());
  form.SetModified(true);
  EXPECT_TRUE(form.Commands().Action(cmUndo)->isEnabled());
  EXPECT_TRUE(form.Commands().Action(cmSave)->isEnabled());
}

TEST_F(DesignerFormTest, ReloadPagesChoosesThePage) {
  TkboDesignerForm& form = Open();
  auto* third = kbo::Create<TkboReportPage>(Report);
  third->SetName(QString());
  form.ReloadPages(7);
  EXPECT_EQ(form.Page(), Report->Pages(0));
  EXPECT_EQ(TabCaptions(form).value(3), "Page3");
  form.ReloadPages(-1);
  EXPECT_EQ(form.Page(), nullptr);
  EXPECT_EQ(form.Tabs()->currentIndex(), 0);
  form.ReloadPages(2);
  EXPECT_EQ(form.Page(), third);
  EXPECT_EQ(form.Tabs()->currentIndex(), 3);
}

TEST_F(DesignerFormTest, ReloadPagesToTheFirstDesignPageKeepsThePageWithOnlyTheDataPage) {
  TkboDesignerForm& form = Open();
  form.SetPage(nullptr);
  TObject::Free(Report->Pages(1));
  form.ReloadPages(-2);
  EXPECT_EQ(form.Page(), nullptr);
  EXPECT_EQ(form.Tabs()->currentIndex(), 0);
  EXPECT_EQ(TabCaptions(form), QStringList({"Code", "Data"}));
}

// Opening, a change from outside the workspace and a unit switch keep every
// view in the band under it: a view left on the page is printed nowhere.
TEST_F(DesignerFormTest, ViewsStayInTheirBands) {
  kbo::Create<TkboDataPage>(Report)->SetName(QStringLiteral("Data"));
  auto* page = kbo::Create<TkboReportPage>(Report);
  page->SetName(QStringLiteral("Page1"));
  auto* band = kbo::Create<TkboMasterData>(page);
  band->SetBounds(0, 20, 700, 40);
  auto* memo = kbo::Create<TkboMemoView>(band);
  memo->SetBounds(10, 5, 100, 20);
  TkboDesignerForm& form = Open();
  EXPECT_EQ(memo->Parent(), band);
  form.SetModified(true);
  EXPECT_EQ(memo->Parent(), band);
  form.Core().SetUnits(duInches);
  EXPECT_EQ(memo->Parent(), band);
  EXPECT_DOUBLE_EQ(memo->Top(), 5);
}

// A band made taller elsewhere than in the workspace (the inspector, an
// editor) pushes the bands below at once, and the undo snapshot holds the
// page as it is shown.
TEST_F(DesignerFormTest, BandsArrangeAtOnceAndTheSnapshotHoldsThem) {
  TkboMasterData* first = AddBand(QStringLiteral("First"), 20, 40);
  TkboMasterData* second = AddBand(QStringLiteral("Second"), 100, 40);
  TkboDesignerForm& form = Open();
  first->SetHeight(200);
  form.Core().Modify(nullptr);
  EXPECT_GE(second->Top(), first->Top() + first->Height());
  kbo::Owned<TkboReport> shown(kbo::Create<TkboReport>(nullptr));
  form.Core().UndoBuffer().GetShown(shown.get());
  TkboComponent* copy = shown->FindObject(QStringLiteral("Second"));
  ASSERT_TRUE(copy);
  EXPECT_DOUBLE_EQ(copy->Top(), second->Top());
}

// Undo and redo keep the selected object (by its name) and the view where
// it was; the page does not move in the scroll box.
TEST_F(DesignerFormTest, UndoAndRedoKeepTheSelectionAndTheView) {
  TkboMemoView* memo = AddMemo(AddBand(QStringLiteral("MasterData1"), 20, 40), QStringLiteral("Memo1"), 5);
  TkboDesignerForm& form = Open();
  form.resize(900, 700);
  QApplication::processEvents();
  memo->SetLeft(50);
  form.SelectedObjects() = {memo};
  form.Core().Modify(nullptr);
  QScrollBar* bar = form.Form().ScrollBox->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 30);
  // The box has placed the page itself.
  bar->setValue(30);
  bar->setValue(0);
  const QPoint at = form.Workspace()->pos();
  for (const double left : {10.0, 50.0}) {
    if (left == 10)
      form.Commands().Edit().UndoCmdExecute();
    else
      form.Commands().Edit().RedoCmdExecute();
    EXPECT_EQ(form.Workspace()->pos(), at);
    ASSERT_EQ(form.SelectedObjects().size(), 1);
    TkboComponent* selected = form.SelectedObjects().first();
    EXPECT_EQ(selected->Name(), QStringLiteral("Memo1"));
    EXPECT_DOUBLE_EQ(selected->Left(), left);
  }
}

// The arrows move, size and choose objects without scrolling the box, and
// the view follows the selection they moved.
TEST_F(DesignerFormTest, KeysKeepTheSelectionInView) {
  TkboMasterData* band = AddBand(QStringLiteral("MasterData1"), 20, 960);
  TkboMemoView* top = AddMemo(band, QStringLiteral("Top"), 5);
  TkboMemoView* low = AddMemo(band, QStringLiteral("Low"), 900);
  TkboDesignerForm& form = Open();
  form.resize(900, 700);
  QApplication::processEvents();
  QScrollArea* box = form.Form().ScrollBox;
  const auto key = [box](Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, modifiers);
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, modifiers);
    QApplication::sendEvent(box, &release);
  };
  form.SelectedObjects() = {top};
  form.Core().AnnounceSelection(&form);
  key(Qt::ShiftModifier);
  EXPECT_EQ(box->verticalScrollBar()->value(), 0);
  EXPECT_GT(top->Height(), 20);
  form.SelectedObjects() = {low};
  form.Core().AnnounceSelection(&form);
  key(Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(low->Top(), 901);
  const QRect shown(QPoint(box->horizontalScrollBar()->value(), box->verticalScrollBar()->value()),
                    box->viewport()->size());
  const TkboWorkspaceModel& model = form.Workspace()->Model();
  EXPECT_TRUE(shown.contains(QPoint(model.ToPixel(low->AbsLeft()), model.ToPixel(low->AbsTop()))));
  EXPECT_TRUE(shown.contains(
      QPoint(model.ToPixel(low->AbsLeft() + low->Width()), model.ToPixel(low->AbsTop() + low->Height()))));
}

// Opening a file replaces the report under the page being shown.
TEST_F(DesignerFormTest, AReportOfOnlyADataPageForgetsThePageOfTheOldOne) {
  TkboDesignerForm& form = Open();
  ASSERT_TRUE(kbo::As<TkboReportPage>(form.Page()));
  Report->Clear();
  kbo::Create<TkboDataPage>(Report)->SetName(QStringLiteral("Data"));
  form.ReloadReport();
  EXPECT_EQ(form.Page(), nullptr);
  EXPECT_TRUE(form.Objects().isEmpty());
  EXPECT_EQ(TabCaptions(form), QStringList({"Code", "Data"}));
  form.SetPage(Report->Pages(0));
  EXPECT_EQ(form.Tabs()->currentIndex(), 1);
}

TEST_F(DesignerFormTest, ASubreportsPageShowsTheSubreportsName) {
  auto* page1 = kbo::Create<TkboReportPage>(Report);
  page1->SetName("Page1");
  auto* band = kbo::Create<TkboMasterData>(page1);
  band->SetName("MasterData1");
  auto* subreport = kbo::Create<TkboSubreport>(band);
  subreport->SetName("Details");
  auto* page2 = kbo::Create<TkboReportPage>(Report);
  page2->SetName("Page2");
  subreport->SetPage(page2);
  TkboDesignerForm& form = Open();
  EXPECT_EQ(TabCaptions(form), QStringList({"Code", "Data", "Page1", "Details"}));
}

TEST_F(DesignerFormTest, RenamingThePageInTheInspectorRenamesItsTab) {
  kboToolFactories().Inspector = [](TkboCustomDesigner* designer) -> TkboCustomInspector* {
    return new FakeInspector(designer);
  };
  TkboDesignerForm& form = Open();
  auto* inspector = static_cast<FakeInspector*>(form.Inspector());
  ASSERT_TRUE(inspector);
  const int updates = inspector->Updates;
  form.Page()->SetName("Main");
  inspector->OnModify(nullptr);
  EXPECT_EQ(TabCaptions(form).value(2), "Main");
  EXPECT_EQ(form.Page()->Name(), "Main");
  EXPECT_EQ(form.Tabs()->currentIndex(), 2);
  // The inspector reported the change; it is not rebuilt for it.
  EXPECT_EQ(inspector->Updates, updates);
  EXPECT_EQ(form.ModifiedBy, nullptr);
  EXPECT_FALSE(form.LockSelectionChanged);
}

TEST_F(DesignerFormTest, WithoutCloseQueryAModifiedDesignerClosesWithoutAsking) {
  TkboDesigner options(nullptr);
  options.CloseQuery = false;
  TkboDesignerForm& form = Open();
  form.SetModified(true);
  EXPECT_TRUE(Close());
  EXPECT_TRUE(Dialogs.Messages.empty());
  EXPECT_EQ(Report->Designer(), nullptr);
}

TEST_F(DesignerFormTest, TheCloseQuestionAnswers) {
  QTemporaryDir dir;
  const QString file = dir.filePath("named.kbt");
  struct Case {
    const char* Name;
    QString FileName;
    int Answer;
    bool Closes, Written;
  } cases[] = {
      {"Yes saves a named report and closes", file, IDYES, true, true},
      {"No closes without saving", file, IDNO, true, false},
      {"Cancel keeps it open", file, IDCANCEL, false, false},
      // Yes on an unnamed report asks for a name; the dialog cancelled
      // keeps the window open.
      {"Yes on an unnamed report keeps it open", QString(), IDYES, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    QFile::remove(file);
    Report->SetFileName(c.FileName);
    TkboDesignerForm& form = Open();
    form.SetModified(true);
    Dialogs.Messages.clear();
    Dialogs.Answers = {c.Answer};
    EXPECT_EQ(Close(), c.Closes);
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    const QString name = c.FileName.isEmpty() ? "Untitled.kbt" : "named.kbt";
    EXPECT_EQ(Dialogs.Messages[0].Text, "Save changes to " + name + "?");
    EXPECT_EQ(Dialogs.Messages[0].Flags & 0x0F, MB_YESNOCANCEL);
    EXPECT_EQ(QFile::exists(file), c.Written);
    EXPECT_EQ(Report->Designer() == nullptr, c.Closes);
    delete Form.data();
  }
}

// A tool-bar wizard's button shows its description in the language of the
// moment, as the object buttons do.
TEST_F(DesignerFormTest, AWizardButtonTakesItsDescriptionAgainWithTheLanguage) {
  kboWizards().RegisterWithBitmaps(ToolbarWizard::StaticClassInfo(), nullptr, true, nullptr);
  const kbo::ScopeGuard restore([] {
    kboWizards().Unregister(ToolbarWizard::StaticClassInfo());
    ToolbarWizardText = QStringLiteral("Toolbar wizard");
  });
  TkboDesignerForm& form = Open();
  const QList<QAction*> buttons = form.Form().ExtraToolsTB->actions();
  ASSERT_EQ(buttons.size(), 1);
  EXPECT_EQ(buttons[0]->toolTip(), "Toolbar wizard");
  ToolbarWizardText = QStringLiteral("Assistant");
  form.Commands().Settings().Localize();
  EXPECT_EQ(buttons[0]->toolTip(), "Assistant");
  EXPECT_EQ(buttons[0]->text(), "Assistant");
}

// The groups' commands stand in the menus and on the standard bar in their
// places, the zoom box of the form file among them.
TEST_F(DesignerFormTest, TheMenusAndTheStandardBarShowTheGroupsCommandsInOrder) {
  TkboDesignerForm& form = Open();
  // A separator without a name shows as "-"; a box, by its own name.
  const auto names = [](QWidget* holder) {
    QStringList shown;
    for (QAction* action : holder->actions()) {
      const auto* bar = qobject_cast<QToolBar*>(holder);
      const QWidget* box = bar ? bar->widgetForAction(action) : nullptr;
      if (!action->isSeparator() && !action->isVisible()) continue;
      QString name = action->objectName();
      if (name.isEmpty()) name = action->isSeparator() ? QStringLiteral("-") : box->objectName();
      shown << name;
    }
    return shown.join(' ');
  };
  EXPECT_EQ(names(form.Form().FileMenu),
            "NewItemCmd NewReportCmd NewPageCmd - NewDialogCmd OpenCmd SaveCmd SaveAsCmd - PageSettingsCmd "
            "PreviewCmd SepMI11 SepMI4 ExitCmd");
  EXPECT_EQ(
      names(form.Form().StandardTB),
      "NewReportCmd OpenCmd SaveCmd PreviewCmd - NewPageCmd NewDialogCmd DeletePageCmd PageSettingsCmd - "
      "CutCmd CopyCmd PasteCmd - UndoCmd RedoCmd GroupCmd UngroupCmd - ScaleCB ShowGridB AlignToGridB");
  EXPECT_TRUE(form.Form().ScaleCB->isVisible());
}

// Exit is the close with its one question: cancelled, the window stays.
TEST_F(DesignerFormTest, ExitAsksOnceAndCancelKeepsTheWindow) {
  TkboDesignerForm& form = Open();
  form.SetModified(true);
  Dialogs.Answers = {IDCANCEL};
  form.Commands().Action(cmExit)->trigger();
  EXPECT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(Report->Designer(), &form);
}

// A folder that cannot be written to, whoever runs the test: a file
// stands where the folder should be.
TEST_F(DesignerFormTest, ASaveThatFailsKeepsTheWindowOpenAndShowsTheError) {
  QTemporaryDir dir;
  QFile blocker(dir.filePath("folder"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  Report->SetFileName(dir.filePath("folder/report.kbt"));
  TkboDesignerForm& form = Open();
  form.SetModified(true);
  Dialogs.Answers = {IDYES};
  EXPECT_FALSE(Close());
  ASSERT_EQ(Dialogs.Messages.size(), 2u);
  EXPECT_TRUE(Dialogs.Messages[1].Flags & MB_ICONERROR);
  EXPECT_EQ(Report->Designer(), &form);
  EXPECT_TRUE(form.Modified());
}

TEST_F(DesignerFormTest, ClosingIsRefusedWhileTheScriptRuns) {
  TkboDesignerForm& form = Open();
  form.Core().SetScriptRunning(true);
  EXPECT_FALSE(Close());
  EXPECT_TRUE(Dialogs.Messages.empty());
  form.Core().SetScriptRunning(false);
  EXPECT_TRUE(Close());
}

// The window's own keys sit on the outer window for the whole window, so
// that they work whichever dock has the focus.
QShortcut* ShortcutOf(QWidget& window, const QKeySequence& keys) {
  for (QShortcut* shortcut : window.findChildren<QShortcut*>(QString(), Qt::FindDirectChildrenOnly))
    if (shortcut->key() == keys && shortcut->context() == Qt::WindowShortcut) return shortcut;
  return nullptr;
}

TEST_F(DesignerFormTest, CtrlEShowsTheCode) {
  TkboDesignerForm& form = Open();
  QShortcut* ctrlE = ShortcutOf(form, QKeySequence(Qt::CTRL | Qt::Key_E));
  ASSERT_TRUE(ctrlE);
  emit ctrlE->activated();
  EXPECT_EQ(form.Page(), nullptr);
  EXPECT_EQ(form.Tabs()->currentIndex(), 0);
  EXPECT_TRUE(form.Form().CodePanel->isVisibleTo(&form));
  EXPECT_FALSE(form.Form().ScrollBoxPanel->isVisibleTo(&form));
}

TEST_F(DesignerFormTest, TheTabsSwitchThePage) {
  TkboDesignerForm& form = Open();
  form.Tabs()->setCurrentIndex(1);
  EXPECT_EQ(form.Page(), Report->Pages(0));
  EXPECT_EQ(form.Core().Units(), duPixels);
  form.Tabs()->setCurrentIndex(0);
  EXPECT_EQ(form.Page(), nullptr);
}

// The editors' one way to the window: its services, a child that goes with it.
TEST_F(DesignerFormTest, TheServicesAnswerForTheWindowAndGoWithIt) {
  TkboDesignerForm& form = Open();
  QPointer<TkboDesignerServices> services = kboDesignerServices(&form);
  ASSERT_TRUE(services);
  EXPECT_EQ(kboDesignerServices(nullptr), nullptr);
  EXPECT_EQ(services->PictureCache(), &form.Core().PictureCache());
  EXPECT_EQ(&services->Core(), &form.Core());
  services->Core().SetUnits(duInches);
  EXPECT_EQ(form.Core().Units(), duInches);
  EXPECT_EQ(services->DesignerUnits(), duInches);
  services->SetTemplateFolder(QStringLiteral("/templates"));
  EXPECT_EQ(form.Commands().File().TemplateFolder(), QStringLiteral("/templates"));
  services->SwitchToCodeWindow();
  EXPECT_EQ(form.Page(), nullptr);
  EXPECT_EQ(form.Tabs()->currentIndex(), 0);
  delete Form.data();
  EXPECT_TRUE(services.isNull());
}

TEST_F(DesignerFormTest, SetPageWithAnObjectThatIsNoPageChangesNothing) {
  TkboDesignerForm& form = Open();
  TkboPage* shown = form.Page();
  const auto selected = form.SelectedObjects();
  kbo::Owned<TkboPage> stranger(kbo::Create<TkboPage>(nullptr));
  form.SetPage(stranger.get());
  EXPECT_EQ(form.Page(), shown);
  EXPECT_EQ(form.SelectedObjects(), selected);
  EXPECT_TRUE(Report->Errors().IndexOf("Page object is not page") >= 0);
}

TEST_F(DesignerFormTest, ARestrictionDisablesItsCommandSilently) {
  TkboDesigner options(nullptr);
  options.Restrictions = TkboDesignerRestrictions({drDontLoadReport, drDontPreviewReport, drDontCreatePage});
  TkboDesignerForm& form = Open();
  EXPECT_FALSE(form.Commands().Action(cmOpen)->isEnabled());
  EXPECT_FALSE(form.Commands().Action(cmPreview)->isEnabled());
  EXPECT_FALSE(form.Commands().Action(cmNewPage)->isEnabled());
  EXPECT_FALSE(form.Commands().Action(cmNewDialog)->isEnabled());
  EXPECT_TRUE(form.Commands().Action(cmSaveAs)->isEnabled());
  EXPECT_TRUE(Dialogs.Messages.empty());
  EXPECT_FALSE(kboIsOperationAllowed(drDontLoadReport));
  EXPECT_TRUE(kboIsOperationAllowed(drDontSaveReport));
}

TEST_F(DesignerFormTest, AFailingStepAfterLockLeavesTheDesignerUnlocked) {
  TkboDesignerForm& form = Open();
  EXPECT_THROW(form.RunLocked([] { throw Exception("disk gone"); }), Exception);
  EXPECT_FALSE(form.Workspace()->Model().Locked());
  EXPECT_THROW(form.RunLocked([&] {
    form.ReloadReport();
    throw Exception("after the reload");
  }),
               Exception);
  EXPECT_FALSE(form.Workspace()->Model().Locked());
}

TEST_F(DesignerFormTest, AnOptionsComponentIsCurrentWhileItLives) {
  EXPECT_EQ(kboDesignerOptions(), nullptr);
  {
    TkboDesigner first(nullptr);
    {
      TkboDesigner second(nullptr);
      EXPECT_EQ(kboDesignerOptions(), &second);
      EXPECT_EQ(second.DefaultFont()->Name(), "Arial");
      EXPECT_EQ(second.DefaultFont()->Size(), 10);
    }
    EXPECT_EQ(kboDesignerOptions(), nullptr);
  }
  EXPECT_TRUE(kboIsOperationAllowed(drDontSaveReport));
}

TEST_F(DesignerFormTest, ASecondDesignReportDoesNothing) {
  Report->DesignReport(false);
  QPointer<TkboCustomDesigner> first = Report->Designer();
  ASSERT_TRUE(first);
  Report->DesignReport(false);
  EXPECT_EQ(Report->Designer(), first.data());
  Form = static_cast<TkboDesignerForm*>(first.data());
}

TEST_F(DesignerFormTest, FreeingTheReportClosesItsDesigner) {
  Report->DesignReport(false);
  QPointer<TkboCustomDesigner> designer = Report->Designer();
  ASSERT_TRUE(designer);
  static_cast<TkboDesignerForm*>(designer.data())->SetModified(true);
  TObject::Free(Report);
  Report = nullptr;
  EXPECT_TRUE(designer.isNull());
  EXPECT_TRUE(Dialogs.Messages.empty());
}

}  // namespace

// The data page has no scroll box to hand the keys on: the window gives the
// workspace the keys of whichever control has the focus, and only there.
TEST_F(DesignerFormTest, OnTheDataPageTheKeysOfAnyControlReachTheWorkspace) {
  TkboDesignerForm& form = Open();
  auto* data = kbo::As<TkboDataPage>(Report->Pages(0));
  ASSERT_TRUE(data);
  auto* customers = kbo::Create<TkboUserDataSet>(data);
  customers->SetName(QStringLiteral("Customers"));
  customers->SetLeft(40);
  customers->SetTop(40);
  auto* edit = new QLineEdit(&form);
  edit->show();
  QApplication::setActiveWindow(&form);
  for (const int tab : {1, 2}) {
    form.Tabs()->setCurrentIndex(tab);
    form.SelectedObjects() = {customers};
    // A page gives the scroll box the focus; the keys come from elsewhere.
    edit->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), edit);
    synthetic_input::KeyClick(edit, Qt::Key_Right, Qt::ControlModifier);
    // Ctrl+Right moves the selection one pixel on the data page only.
    EXPECT_EQ(customers->Left(), 41) << "tab " << tab;
  }
  QApplication::setActiveWindow(nullptr);
}
