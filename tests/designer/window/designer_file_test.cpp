// The designer's file commands offscreen: new, open, save, save as, the
// recent files and the template list, with the test dialog service
// answering the questions and the file dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>

#include "designer/core/kboDesignerCore.h"
#include "designer/options/kboDesigner.h"
#include "designer/seams/kboDialogOpeners.h"
#include "designer/undo/kboUndoBuffer.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboFileCommands.h"
#include "designer/workspace/kboDesignerWorkspace.h"
#include "model/io/kboGZipCompressor.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/report/kboReportOptions.h"
#include "platform/io/kboIniFile.h"
#include "platform/kernel/kboStringList.h"
#include "platform/ui/kboDialogs.h"
#include "preview/dialogs/kboPreviewPageSettings.h"
#include "tests/settings_file.h"
#include "ui_kboDesignerForm.h"

namespace {

class DesignerFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    Report = NewReport();
  }
  void TearDown() override {
    delete Form.data();
    TObject::Free(Report);
  }

  // A report whose settings file lies in the test's folder.
  TkboReport* NewReport() {
    auto* report = kbo::Create<TkboReport>(nullptr);
    report->SetIniFile(kbotest::OwnSettingsName(Dir));
    return report;
  }

  // A designer opened before (and perhaps closed, which only hides it) goes
  // first: it would outlive the report it shows.
  TkboDesignerForm& Open() {
    delete Form.data();
    Form = static_cast<TkboDesignerForm*>(kboDesignerClass(nullptr, Report, false));
    Report->SetDesigner(Form);
    Form->show();
    return *Form;
  }

  // A template on disk whose report page is named PageName.
  QString SaveTemplate(const QString& name, const QString& pageName) {
    TkboReport* report = NewReport();
    kbo::Create<TkboReportPage>(report)->SetName(pageName);
    const QString path = Dir.filePath(name);
    report->SaveToFile(path);
    TObject::Free(report);
    return path;
  }

  // The file dialog answers with Name, or is cancelled for an empty one.
  void AnswerFileDialog(const QString& name) {
    Dialogs.OnShowModal = [name](QDialog& dialog) {
      if (name.isEmpty()) return int(mrCancel);
      dynamic_cast<QFileDialog&>(dialog).selectFile(name);
      return int(mrOk);
    };
  }

  QStringList PageNames() const {
    QStringList names;
    for (int i = 0; i < Report->PagesCount(); ++i) names << Report->Pages(i)->Name();
    return names;
  }

  QStringList RecentItems() const {
    QStringList items;
    for (QAction* a : Form->Form().FileMenu->actions())
      if (a->property("Tag").toInt() == 100) items << a->data().toString();
    return items;
  }

  TkboComponent* Find(const char* name) const { return Report->FindObject(QString::fromLatin1(name)); }

  QTemporaryDir Dir;
  TestDialogService Dialogs;
  TkboReport* Report = nullptr;
  QPointer<TkboDesignerForm> Form;
};

// ---- New

TEST_F(DesignerFileTest, ANewReportPlacesItsBandsByTheUnits) {
  TkboDesigner options(nullptr);  // A4 portrait, 10 mm margins
  const struct {
    TkboDesignerUnits Units;
    double Height;
  } cases[] = {{duCM, 6 * kboMillimetre}, {duInches, 3 * 9.6}, {duPixels, 20}};
  TkboDesignerForm& form = Open();
  // The bands where the new report puts them: the workspace leaves them.
  form.Core().SetFreeBands(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.Units));
    form.Core().SetUnits(c.Units);
    form.Core().SetReportPageUnits(c.Units);
    // The captions shown (the default) are as high as the grid shown asks.
    const double ch = form.Workspace()->Model().BandCaptionHeight();
    form.Commands().File().NewReport();
    EXPECT_EQ(PageNames(), QStringList({"Data", "Page1"}));
    ASSERT_TRUE(Find("ReportTitle1") && Find("MasterData1") && Find("PageFooter1") && Find("Memo1"));
    EXPECT_NEAR(Find("ReportTitle1")->Top(), ch, 1e-6);
    EXPECT_NEAR(Find("ReportTitle1")->Height(), c.Height, 1e-6);
    EXPECT_NEAR(Find("MasterData1")->Top(), 2 * ch + 2 * c.Height, 1e-6);
    EXPECT_NEAR(Find("PageFooter1")->Top(), 3 * ch + 4 * c.Height, 1e-6);
    auto* memo = kbo::As<TkboMemoView>(Find("Memo1"));
    // While designed, the band's objects stand on the page at its place.
    EXPECT_NEAR(memo->AbsTop(), Find("PageFooter1")->Top(), 1e-6);
    EXPECT_NEAR(memo->Left(), 170 * kboMillimetre, 1e-6);
    EXPECT_NEAR(memo->Width(), 20 * kboMillimetre, 1e-6);
    EXPECT_EQ(memo->HAlign(), haRight);
    EXPECT_EQ(memo->GetText().trimmed(), "[Page#]");
    EXPECT_EQ(form.Page(), Report->Pages(1));
    EXPECT_FALSE(form.Modified());
    EXPECT_EQ(form.windowTitle(), "Kobalo - Untitled.kbt");
  }
}

TEST_F(DesignerFileTest, UndoAfterNewBringsThePreviousReportBack) {
  Report->SetFileName(SaveTemplate("old.kbt", "Old"));
  Report->LoadFromFile(Report->FileName());
  TkboDesignerForm& form = Open();
  form.Commands().File().NewReport();
  EXPECT_EQ(PageNames(), QStringList({"Data", "Page1"}));
  form.Core().UndoBuffer().GetUndo(Report);
  EXPECT_EQ(PageNames(), QStringList({"Data", "Old"}));
}

TEST_F(DesignerFileTest, NewItemOpensItsDialogOnceInstalledElseMakesANewReport) {
  TkboDesignerForm& form = Open();
  form.Page()->SetName("Mine");
  int shown = 0;
  kboSetDialogOpener(TkboDesignerDialog::ddNewItem, [&](TkboCustomDesigner&, TObject*) {
    ++shown;
    return false;  // cancelled
  });
  form.Commands().Action(cmNewItem)->trigger();
  kboSetDialogOpener(TkboDesignerDialog::ddNewItem, {});
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(PageNames(), QStringList({"Data", "Mine"}));
  form.Commands().Action(cmNewItem)->trigger();
  EXPECT_TRUE(Find("ReportTitle1"));
}

// Designing a prepared page, the report must stay.
TEST_F(DesignerFileTest, APreparedPageDesignerNeitherMakesNorOpensReports) {
  Form = static_cast<TkboDesignerForm*>(kboDesignerClass(nullptr, Report, true));
  Report->SetDesigner(Form);
  Form->show();
  const TkboDesignerCommands& commands = Form->Commands();
  EXPECT_FALSE(commands.Action(cmNewReport)->isEnabled());
  EXPECT_FALSE(commands.Action(cmNewItem)->isEnabled());
  EXPECT_FALSE(commands.Action(cmOpen)->isEnabled());
  const QStringList before = PageNames();
  Form->Commands().File().NewReport();
  EXPECT_EQ(PageNames(), before);
}

TEST_F(DesignerFileTest, NewStopsWhenTheSaveOfYesDidNotSucceed) {
  // A folder that cannot be written: a file stands where it should be.
  QFile blocker(Dir.filePath("folder"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const struct {
    const char* Name;
    QString FileName;
    size_t Messages;
  } cases[] = {
      {"the save dialog cancelled", QString(), 1},
      {"the save raises", Dir.filePath("folder/report.kbt"), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Report->Clear();
    Report->SetFileName(c.FileName);
    TkboDesignerForm& form = Open();
    form.Page()->SetName("Mine");
    form.SetModified(true);
    Dialogs.Messages.clear();
    Dialogs.Answers = {IDYES};
    form.Commands().Action(cmNewReport)->trigger();
    EXPECT_EQ(PageNames(), QStringList({"Data", "Mine"}));
    EXPECT_TRUE(form.Modified());
    EXPECT_EQ(Report->FileName(), c.FileName);
    ASSERT_EQ(Dialogs.Messages.size(), c.Messages);
    if (c.Messages == 2) {
      EXPECT_TRUE(Dialogs.Messages[1].Flags & MB_ICONERROR);
    }
    delete Form.data();
  }
}

TEST_F(DesignerFileTest, SetReportDefaultsTakesTheOptionsPaper) {
  TkboDesigner options(nullptr);
  options.DefaultScriptLanguage = "JScript";
  options.DefaultLeftMargin = 20;
  options.DefaultPaperSize = 11;  // A5
  options.DefaultOrientation = poLandscape;
  TkboDesignerForm& form = Open();
  form.Commands().File().NewReport();
  auto* page = kbo::As<TkboReportPage>(Report->Pages(1));
  EXPECT_EQ(Report->ScriptLanguage(), "JScript");
  EXPECT_EQ(page->Orientation(), poLandscape);
  EXPECT_NEAR(page->PaperWidth(), 210, 1e-6);
  EXPECT_NEAR(page->PaperHeight(), 148, 1e-6);
  // Landscape turns the margins: the left one becomes the bottom one.
  EXPECT_NEAR(page->BottomMargin, 20, 1e-6);
}

// ---- Saving

TEST_F(DesignerFileTest, SaveAsWritesThroughTheDialogAndNamesTheReport) {
  TkboDesignerForm& form = Open();
  Report->GetScriptText()->SetText("begin  \r\n  x := 1;\t\r\nend.");
  form.SetModified(true);
  const QString file = Dir.filePath("named.kbt");
  AnswerFileDialog(file);
  form.Commands().Action(cmSaveAs)->trigger();
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_EQ(Report->FileName(), file);
  EXPECT_EQ(form.windowTitle(), "Kobalo - named.kbt");
  EXPECT_FALSE(form.Modified());
  EXPECT_EQ(form.Commands().File().RecentFiles().ToQStringList(), QStringList({file}));
  EXPECT_EQ(RecentItems(), QStringList({file}));
  TkboReport* saved = NewReport();
  saved->LoadFromFile(file);
  EXPECT_EQ(saved->GetScriptText()->ToQStringList(), QStringList({"begin", "  x := 1;", "end."}));
  TObject::Free(saved);
}

// Save As proposes the file the report came from, as the viewer's Save
// does, and a new report no name: not the one chosen last.
TEST_F(DesignerFileTest, SaveAsProposesTheReportsOwnFile) {
  const QString file = SaveTemplate("own.kbt", "Own");
  TkboDesignerForm& form = Open();
  AnswerFileDialog(file);
  form.Commands().Action(cmOpen)->trigger();
  ASSERT_EQ(Report->FileName(), file);
  QStringList proposed;
  const auto answer = [&](const QString& name) {
    Dialogs.OnShowModal = [&proposed, name](QDialog& dialog) {
      auto& files = dynamic_cast<QFileDialog&>(dialog);
      proposed = files.selectedFiles();
      if (name.isEmpty()) return int(mrCancel);
      files.selectFile(name);
      return int(mrOk);
    };
  };
  answer(QString());
  form.Commands().Action(cmSaveAs)->trigger();
  EXPECT_EQ(proposed, QStringList{file});
  const QString copy = Dir.filePath("copy.kbt");
  answer(copy);
  form.Commands().Action(cmSaveAs)->trigger();
  ASSERT_EQ(Report->FileName(), copy);
  form.Commands().File().NewReport();
  answer(QString());
  form.Commands().Action(cmSaveAs)->trigger();
  EXPECT_FALSE(proposed.contains(copy)) << proposed.join(u',').toStdString();
}

TEST_F(DesignerFileTest, TheSaveDialogOffersTheCompressedFormOnlyWithACompressor) {
  TkboDesignerForm& form = Open();
  const QString file = Dir.filePath("packed.kbt");
  QStringList filters;
  QString selected;
  Dialogs.OnShowModal = [&](QDialog& dialog) {
    auto& files = dynamic_cast<QFileDialog&>(dialog);
    filters = files.nameFilters();
    selected = files.selectedNameFilter();
    files.selectFile(file);
    files.selectNameFilter(filters.last());
    return int(mrOk);
  };
  const auto firstBytes = [&] {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.read(2) : QByteArray();
  };
  Report->ReportOptions()->Compressed = true;
  ASSERT_TRUE(form.Commands().File().SaveFile(true, true));
  // Each filter names its patterns once.
  EXPECT_EQ(filters, QStringList{"Report (*.kbt)"});
  // Nothing could compress it: the report keeps its flag, the file is XML.
  EXPECT_TRUE(Report->ReportOptions()->Compressed);
  EXPECT_EQ(firstBytes(), "<?");
  const auto compressor = kbo::MakeOwned<TkboGZipCompressor>(nullptr);
  Report->ReportOptions()->Compressed = false;
  ASSERT_TRUE(form.Commands().File().SaveFile(true, true));
  ASSERT_EQ(filters, (QStringList{"Report (*.kbt)", "Compressed report (*.kbt)"}));
  EXPECT_EQ(selected, filters[0]);
  EXPECT_TRUE(Report->ReportOptions()->Compressed);
  EXPECT_EQ(firstBytes(), QByteArray("\x1f\x8b"));
}

// A Save As that fails (here into a "folder" that is a file) leaves the
// report with the name, the form and the time of change of its own file,
// which the next Save then writes as it was.
TEST_F(DesignerFileTest, AFailedSaveAsKeepsTheFileTheReportCameFrom) {
  const auto compressor = kbo::MakeOwned<TkboGZipCompressor>(nullptr);
  QFile blocker(Dir.filePath("folder"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const QString file = Dir.filePath("plain.kbt");
  TkboDesignerForm& form = Open();
  AnswerFileDialog(file);
  ASSERT_TRUE(form.Commands().File().SaveFile(true, true));
  ASSERT_FALSE(Report->ReportOptions()->Compressed);
  const TDateTime lastChange = Report->ReportOptions()->LastChange;
  form.SetModified(true);
  Dialogs.OnShowModal = [&](QDialog& dialog) {
    auto& files = dynamic_cast<QFileDialog&>(dialog);
    files.selectFile(Dir.filePath("folder/packed.kbt"));
    files.selectNameFilter(files.nameFilters().last());
    return int(mrOk);
  };
  form.Commands().Action(cmSaveAs)->trigger();
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Report->FileName(), file);
  EXPECT_FALSE(Report->ReportOptions()->Compressed);
  EXPECT_EQ(Report->ReportOptions()->LastChange, lastChange);
  EXPECT_TRUE(form.Modified());
  EXPECT_EQ(form.windowTitle(), "Kobalo - plain.kbt");
  form.Commands().Action(cmSave)->trigger();
  QFile saved(file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.read(2), "<?");
  EXPECT_FALSE(form.Modified());
}

// A file that held parts the read left out (an object of a class this
// build does not know) is not saved over unasked: Save says so and asks
// where, as Save As does; cancelled, the file keeps them. Once the report is
// saved somewhere, Save writes there again without asking.
TEST_F(DesignerFileTest, SaveAsksWhereForAFileThatWasReadOnlyInPart) {
  QFile::copy(SaveTemplate("whole.kbt", "Whole"), Dir.filePath("part.kbt"));
  const QString file = Dir.filePath("part.kbt");
  QFile edit(file);
  ASSERT_TRUE(edit.open(QIODevice::ReadWrite));
  QByteArray bytes = edit.readAll();
  bytes.replace("</TkboReport>", "<TkboNoSuchView Name=\"Future1\"/></TkboReport>");
  edit.resize(0);
  edit.write(bytes);
  edit.close();
  TkboDesignerForm& form = Open();
  Dialogs.Answers = {IDOK};  // the error box of the read
  AnswerFileDialog(file);
  form.Commands().Action(cmOpen)->trigger();
  ASSERT_EQ(Report->FileName(), file);
  ASSERT_TRUE(Report->ReadPartly());
  form.SetModified(true);
  Dialogs.Messages.clear();
  AnswerFileDialog(QString());
  form.Commands().Action(cmSave)->trigger();
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_TRUE(Dialogs.Messages[0].Text.contains("part.kbt")) << Dialogs.Messages[0].Text.toStdString();
  QFile kept(file);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), bytes);
  EXPECT_TRUE(form.Modified());
  // Saved elsewhere, the report is whole in its new file.
  const QString copy = Dir.filePath("copy.kbt");
  AnswerFileDialog(copy);
  form.Commands().Action(cmSave)->trigger();
  ASSERT_EQ(Report->FileName(), copy);
  EXPECT_FALSE(Report->ReadPartly());
  Dialogs.Messages.clear();
  form.SetModified(true);
  AnswerFileDialog(QString());
  form.Commands().Action(cmSave)->trigger();
  EXPECT_TRUE(Dialogs.Messages.empty());
  EXPECT_FALSE(form.Modified());
}

TEST_F(DesignerFileTest, OnSaveReportDecidesWhetherTheReportWasSaved) {
  TkboDesigner options(nullptr);
  bool answer = false;
  int calls = 0;
  options.OnSaveReport = [&](TkboReport*, bool saveAs) {
    ++calls;
    EXPECT_FALSE(saveAs);
    return answer;
  };
  TkboDesignerForm& form = Open();
  form.SetModified(true);
  EXPECT_FALSE(form.Commands().File().SaveFile(false, true));
  EXPECT_TRUE(form.Modified());
  // Yes at the close question, and the application did not save: the
  // window stays.
  Dialogs.Answers = {IDYES};
  EXPECT_FALSE(form.close());
  EXPECT_EQ(Report->Designer(), &form);
  EXPECT_EQ(calls, 2);
  answer = true;
  EXPECT_TRUE(form.Commands().File().SaveFile(false, true));
  EXPECT_FALSE(form.Modified());
}

// ---- Opening

TEST_F(DesignerFileTest, ACancelledOpenKeepsEverything) {
  TkboDesignerForm& form = Open();
  form.Page()->SetName("Mine");
  form.SetModified(true);
  Report->EngineOptions()->SetNewSilentMode(simReThrow);
  const int undo = form.Core().UndoBuffer().UndoCount();
  AnswerFileDialog(QString());
  form.Commands().Action(cmOpen)->trigger();
  EXPECT_EQ(PageNames(), QStringList({"Data", "Mine"}));
  EXPECT_TRUE(form.Modified());
  EXPECT_EQ(form.Core().UndoBuffer().UndoCount(), undo);
  EXPECT_EQ(Report->EngineOptions()->NewSilentMode(), simReThrow);
  EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(DesignerFileTest, OpenThroughTheDialogLoadsTheFile) {
  const QString file = SaveTemplate("other.kbt", "Other");
  TkboDesignerForm& form = Open();
  AnswerFileDialog(file);
  form.Commands().Action(cmOpen)->trigger();
  EXPECT_EQ(PageNames(), QStringList({"Data", "Other"}));
  EXPECT_EQ(form.windowTitle(), "Kobalo - other.kbt");
  EXPECT_EQ(form.Commands().File().RecentFiles().ToQStringList(), QStringList({file}));
  EXPECT_TRUE(Dialogs.Messages.empty());
}

// A file that is not there, one cut short, and one whose load raises (its
// parent template cannot be fetched): one error each, and the report, its
// page, its modified state and its undo history stay.
TEST_F(DesignerFileTest, AFailedLoadShowsOneErrorAndKeepsTheReport) {
  const auto write = [this](const char* name, const QByteArray& bytes) {
    QFile file(Dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  };
  const QByteArray child =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<TkboReport Version=\"5.0\" ParentReport=\"base.kbt\">\n"
      "  <TkboReportPage Name=\"Child\"/>\n"
      "</TkboReport>\n";
  const QString truncated = write("truncated.kbt", child.left(child.size() / 2));
  const QString raising = write("child.kbt", child);
  Report->OnLoadTemplate = [](TkboReport*, const QString&) {
    throw std::runtime_error("the parent is gone");
  };
  const struct {
    const char* Name;
    QString FileName;
    bool Recent;
  } cases[] = {
      {"a missing recent file", Dir.filePath("missing.kbt"), true},
      {"a truncated recent file", truncated, true},
      {"a recent file whose load raises", raising, true},
      {"a missing file through the dialog", Dir.filePath("gone.kbt"), false},
      {"a truncated file through the dialog", truncated, false},
      {"a file whose load raises through the dialog", raising, false},
  };
  TkboDesignerForm& form = Open();
  form.Page()->SetName("Mine");
  form.SetModified(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Dialogs.Messages.clear();
    Dialogs.Answers = {IDNO};  // at the save question: go on without saving
    const int undo = form.Core().UndoBuffer().UndoCount();
    if (c.Recent) {
      form.Commands().File().OpenFile(c.FileName, true);
    } else {
      AnswerFileDialog(c.FileName);
      form.Commands().File().OpenFile(QString(), true);
    }
    EXPECT_EQ(PageNames(), QStringList({"Data", "Mine"}));
    EXPECT_EQ(form.Page(), Report->Pages(1));
    EXPECT_TRUE(form.Modified());
    EXPECT_EQ(form.Core().UndoBuffer().UndoCount(), undo);
    EXPECT_TRUE(Report->FileName().isEmpty());
    ASSERT_EQ(Dialogs.Messages.size(), 2u);  // the save question, then the error
    EXPECT_TRUE(Dialogs.Messages[1].Flags & MB_ICONERROR);
    if (c.FileName == raising) {
      EXPECT_TRUE(Dialogs.Messages[1].Text.contains("the parent is gone"));
    }
  }
}

// The options component's events take the load over and decide the result;
// the silent mode comes back after them too.
TEST_F(DesignerFileTest, TheLoadEventsReplaceTheDialogAndTheFile) {
  const QString file = SaveTemplate("event.kbt", "Event");
  TkboDesigner options(nullptr);
  QStringList calls;
  options.OnLoadReport = [&](TkboReport* report) {
    calls << "load";
    return report->LoadFromFile(file);
  };
  options.OnLoadRecentReport = [&](TkboReport*, const QString& name) {
    calls << "recent " + QFileInfo(name).fileName();
    return false;
  };
  TkboDesignerForm& form = Open();
  Report->EngineOptions()->SetNewSilentMode(simSilent);
  form.Commands().File().OpenFile(Dir.filePath("elsewhere.kbt"), true);
  EXPECT_EQ(PageNames(), QStringList({"Data", "Page1"}));
  form.Commands().Action(cmOpen)->trigger();
  EXPECT_EQ(calls, QStringList({"recent elsewhere.kbt", "load"}));
  EXPECT_EQ(PageNames(), QStringList({"Data", "Event"}));
  EXPECT_EQ(form.windowTitle(), "Kobalo - event.kbt");
  EXPECT_EQ(Report->EngineOptions()->NewSilentMode(), simSilent);
  EXPECT_TRUE(Dialogs.Messages.empty());
}

// ---- Recent files

TEST_F(DesignerFileTest, TheRecentFilesKeepTheNewestLastAndAtMostEight) {
  QStringList files;
  for (int i = 1; i <= 5; ++i) files << SaveTemplate(QStringLiteral("r%1.kbt").arg(i), "P");
  TkboDesignerForm& form = Open();
  EXPECT_FALSE(form.Commands().Action(cmRecentFilesTop)->isVisible());
  for (const QString& f : files) form.Commands().File().UpdateRecentFiles(f);
  // The third one reopened moves to the end.
  form.Commands().File().OpenFile(files[2], true);
  QStringList expected = files;
  expected.move(2, 4);
  EXPECT_EQ(form.Commands().File().RecentFiles().ToQStringList(), expected);
  // The menu shows them above SepMI4, the newest first.
  QStringList newestFirst(expected.rbegin(), expected.rend());
  EXPECT_EQ(RecentItems(), newestFirst);
  const QList<QAction*> actions = form.Form().FileMenu->actions();
  EXPECT_EQ(actions.indexOf(form.Commands().Action(cmRecentFilesEnd)) -
                actions.indexOf(form.Commands().Action(cmRecentFilesTop)),
            6);
  EXPECT_TRUE(form.Commands().Action(cmRecentFilesTop)->isVisible());
  // A ninth distinct file drops the oldest.
  for (int i = 0; i < 4; ++i)
    form.Commands().File().UpdateRecentFiles(Dir.filePath(QStringLiteral("x%1.kbt").arg(i)));
  EXPECT_EQ(form.Commands().File().RecentFiles().Count(), 8);
  EXPECT_EQ(form.Commands().File().RecentFiles().Strings(0), expected[1]);
}

TEST_F(DesignerFileTest, HiddenRecentFilesAreStillKeptAndSaved) {
  TkboDesigner options(nullptr);
  options.Restrictions.Include(drDontShowRecentFiles);
  const QString file = SaveTemplate("kept.kbt", "Kept");
  TkboDesignerForm& form = Open();
  form.Commands().File().OpenFile(file, true);
  EXPECT_TRUE(RecentItems().isEmpty());
  EXPECT_EQ(form.Commands().File().RecentFiles().ToQStringList(), QStringList({file}));
  EXPECT_TRUE(form.close());
  // The next designer reads them back.
  options.Restrictions = {};
  TkboDesignerForm& next = Open();
  EXPECT_EQ(next.Commands().File().RecentFiles().ToQStringList(), QStringList({file}));
  EXPECT_EQ(RecentItems(), QStringList({file}));
}

TEST_F(DesignerFileTest, ARecentItemOpensItsFile) {
  const QString file = SaveTemplate("a&b.kbt", "Recent");
  TkboDesignerForm& form = Open();
  form.Commands().File().UpdateRecentFiles(file);
  QAction* item = nullptr;
  for (QAction* a : form.Form().FileMenu->actions())
    if (a->data().toString() == file) item = a;
  ASSERT_TRUE(item);
  EXPECT_TRUE(item->text().endsWith("a&&b.kbt"));
  item->trigger();
  EXPECT_EQ(PageNames(), QStringList({"Data", "Recent"}));
  EXPECT_EQ(RecentItems(), QStringList({file}));
}

// ---- Templates

TEST_F(DesignerFileTest, TheTemplateListHoldsTheFolderTemplatesOnly) {
  TkboDesigner options(nullptr);
  options.TemplatesExt = ".kbt";
  for (const char* name : {"b.kbt", "a.kbt", "notes.txt", "c.kbt.bak"}) {
    QFile f(Dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  TkboDesignerForm& form = Open();
  EXPECT_EQ(form.windowTitle(), "Kobalo - Untitled.kbt");
  form.Commands().File().SetTemplateFolder(Dir.path());
  TStringList list;
  form.Commands().File().GetTemplateList(&list);
  EXPECT_EQ(list.ToQStringList(), QStringList({Dir.filePath("a.kbt"), Dir.filePath("b.kbt")}));
  options.OnGetTemplateList = [](TStrings* l) { l->Add("from the application"); };
  form.Commands().File().GetTemplateList(&list);
  EXPECT_EQ(list.ToQStringList(), QStringList({"from the application"}));
}

}  // namespace
