// The program's start-up, in-process: what the window shows after starting
// with no file, a missing or broken file, pages that cannot be shown and a
// valid file.
#include <QDir>
#include <QLabel>
#include <QLineEdit>

#include "model/report/kboPreviewOptions.h"
#include "model/report/kboReportOptions.h"
#include "tests/preview/window/viewer_testutil.h"

namespace kbotest {
namespace {

TEST_F(ViewerTest, StartUpShowsTheFileOrWhyNot) {
  struct Row {
    const char* Name;
    const char* Content;  // null: no argument; empty: a missing file
    const char *Panel0, *PageE, *OfNL;
    bool Commands;
    const char* Reason;  // of panel 1 after the file's name; null: empty
  } rows[] = {
      {"nothing", nullptr, "Page 0 of 0", "0", "of 0", false, nullptr},
      {"missing file", "", "Page 0 of 0", "0", "of 0", false, "File not found"},
      {"broken file", "<preparedreport", "Page 0 of 0", "0", "of 0", false,
       "The file is not a prepared report"},
      {"valid file", "pages=3", "Page 1 of 3", "1", "of 3", true, nullptr},
      // A failure before the event loop would end the program.
      {"pages that cannot be shown", "pages=3 unmeasurable", "Page 0 of 0", "0", "of 0", false,
       "Invalid floating point operation"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    Dialogs.Messages.clear();
    Start(r.Content);
    EXPECT_EQ(Form->StatusText(0), QLatin1String(r.Panel0));
    EXPECT_EQ(Control<QLineEdit>("PageE")->text(), QLatin1String(r.PageE));
    EXPECT_EQ(Control<QLabel>("OfNL")->text(), QLatin1String(r.OfNL));
    for (const char* name : {"PrintB", "SaveB", "FindB", "PageSettingsB"})
      EXPECT_EQ(Control(name)->isEnabled(), r.Commands) << name;
    EXPECT_TRUE(Control("OpenB")->isEnabled());
    EXPECT_EQ(Form->StatusText(1),
              r.Reason ? FileName() + QStringLiteral(": ") + QLatin1String(r.Reason) : QString());
    EXPECT_TRUE(Dialogs.Messages.empty());
    // The title names the file shown.
    EXPECT_EQ(Form->windowTitle(), r.Commands ? QStringLiteral("report.kbv - Kobalo Viewer for Linux")
                                              : QStringLiteral("Kobalo Viewer for Linux"));
    EXPECT_TRUE(Form->isMaximized());
    EXPECT_TRUE(Form->isVisible());
    TearDown();
  }
}

TEST_F(ViewerTest, TheReportLosesTheExportAndEditCommands) {
  Start("pages=2");
  TkboReport* report = Viewer->ViewerReport.get();
  EXPECT_EQ(report->PreviewOptions()->Buttons.Bits(), 0x0DF7u);
  EXPECT_EQ(report->Preview(), Preview());
  EXPECT_EQ(Preview()->Report(), report);
  EXPECT_EQ(Preview()->PreviewPages(), report->PreviewPages());
  EXPECT_TRUE(Pages()->Calls.contains(QStringLiteral("LoadFromFile(%1)").arg(FileName())));
  EXPECT_TRUE(Control("DesignerB")->isHidden());
  EXPECT_DOUBLE_EQ(Preview()->Zoom(), 1.0);
}

// The Edit button is the user's opt-in: only "1" keeps it, export goes in
// every case.
TEST_F(ViewerTest, OnlyKboViewerEditOneKeepsTheEditButton) {
  const struct {
    const char* Value;  // null: unset
    bool Edit;
  } rows[] = {{nullptr, false}, {"", false}, {"0", false}, {"yes", false}, {" 1", false}, {"1", true}};
  const QByteArray saved = qgetenv("KBO_VIEWER_EDIT");
  const bool wasSet = qEnvironmentVariableIsSet("KBO_VIEWER_EDIT");
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Value ? r.Value : "unset");
    if (r.Value)
      qputenv("KBO_VIEWER_EDIT", r.Value);
    else
      qunsetenv("KBO_VIEWER_EDIT");
    Start("pages=2");
    const TkboPreviewButtons buttons = Viewer->ViewerReport->PreviewOptions()->Buttons;
    EXPECT_EQ(buttons.Contains(pbEdit), r.Edit);
    EXPECT_FALSE(buttons.Contains(pbExport));
    EXPECT_EQ(Control("DesignerB")->isHidden(), !r.Edit);
    // A window a report's script opens in the viewer asks for every button,
    // and gets the viewer's.
    {
      const kbo::Owned<TkboReport> opened = kbo::MakeOwned<TkboReport>(nullptr);
      TkboPreviewForm window;
      window.Preview()->SetReport(opened.get());
      window.Preview()->SetPreviewPages(opened->PreviewPages());
      opened->SetPreview(window.Preview());
      window.Init();
      EXPECT_EQ(window.findChild<QToolButton*>(QStringLiteral("DesignerB"))->isHidden(), !r.Edit);
      EXPECT_EQ(TkboPreview::ShownButtons(opened.get()).Contains(pbEdit), r.Edit);
      EXPECT_FALSE(TkboPreview::ShownButtons(opened.get()).Contains(pbExport));
      opened->SetPreview(nullptr);
    }
    TearDown();
    // Once the viewer ends, a window shows what its report asks.
    EXPECT_TRUE(TkboPreview::WithheldButtons().Bits() == 0);
  }
  if (wasSet)
    qputenv("KBO_VIEWER_EDIT", saved);
  else
    qunsetenv("KBO_VIEWER_EDIT");
}

// What the viewer does not open is told in the status bar: a folder given
// as the file, and the files past the first.
TEST_F(ViewerTest, AFolderOrMoreFilesAreToldInTheStatusBar) {
  Start("pages=2");
  Viewer.reset();
  const QString other = Dir.filePath(QStringLiteral("other.kbv"));
  const QString link = Dir.filePath(QStringLiteral("link.kbv"));
  ASSERT_TRUE(QFile::link(FileName(), link));
  const struct {
    const char* Name;
    QStringList Files;
    QString Status;
    int Pages;
  } cases[] = {
      {"a folder", {Dir.path()}, Dir.path() + QStringLiteral(": This is a folder, not a file"), 0},
      {"two files",
       {FileName(), other},
       QStringLiteral("One file at a time: ") + other + QStringLiteral(" not opened"),
       2},
      // The file opened, named again, is no other file; others are named once.
      {"the file opened again",
       {FileName(), other, FileName(), other},
       QStringLiteral("One file at a time: ") + other + QStringLiteral(" not opened"),
       2},
      {"the file opened by other paths",
       {FileName(), Dir.path() + QStringLiteral("/./report.kbv"), link,
        QDir::current().relativeFilePath(FileName())},
       QString(),
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Viewer = kboStartViewer(QStringList{QStringLiteral("kobalo-viewer")} + c.Files);
    Form = Viewer->ViewerForm.get();
    EXPECT_EQ(Form->StatusText(1), c.Status);
    EXPECT_EQ(Preview()->PageCount(), c.Pages);
    EXPECT_TRUE(Dialogs.Messages.empty());
    Viewer.reset();
  }
}

TEST_F(ViewerTest, TheFileNameKeepsTheTitleFromTheReportsName) {
  Start("pages=1");
  Viewer->ViewerReport->ReportOptions()->Name = QStringLiteral("Sales");
  Form->Init();
  // Init shows the report's name; the program's own title was set after it.
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("Sales"));
}

TEST_F(ViewerTest, TheWindowGoesBeforeTheReport) {
  Start("pages=2");
  Viewer->ViewerForm.reset();
  EXPECT_EQ(Viewer->ViewerReport->Preview(), nullptr);
}

}  // namespace
}  // namespace kbotest
