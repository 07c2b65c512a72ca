// Preparing a report on the engine double: the order of the events, what
// keeps the engine from running, the internal copy of the template (private,
// without the password, gone however the run ends) and the reload from it,
// the errors reported once, and preparing again while preparing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstring>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

#include "model/data/kboReportDataSets.h"
#include "model/io/kboGZipCompressor.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboPrintOptions.h"
#include "model/report/kboReportOptions.h"
#include "platform/ui/kboDialogs.h"
#include "tests/exception_message.h"
#include "tests/model/test_doubles.h"

namespace {

// The heading ends in a fixed line break, while the errors after it end in the list's own
// LineBreak; expected messages are put together from both.
const QString Heading = QStringLiteral("The following error(s) have occurred:\r\n");

// Runs PrepareReport with the engine replaced by a body each test supplies, and compares what was
// logged, shown in dialogs and left on disk. SetUp wires script calls and report events into log,
// and OnRun adds "Run" and notes the temporary files open at that moment before the body starts.
// Bodies often change the template on purpose, so that its old state afterwards proves the reload.
// Many capture locals of the test by reference and must not run once those are gone.
class PrepareReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Alive while the report is created, so that the report gets the test engine and preview pages
    // that the casts below count on.
    TTestFactories factories;
    report = kbo::MakeOwned<TkboReport>(nullptr);
    kbo::Create<TkboReportPage>(report.get())->SetName(QStringLiteral("Page1"));
    // Puts the internal copies into a folder of this test, where FilesLeft and OpenFilesInDir can
    // look for them.
    report->EngineOptions()->SetTempDir(dir.path());
    // The script notes through Note and stops the report through StopHere.
    report->AddFunction(QStringLiteral("procedure Note(Text: String)"));
    report->AddFunction(QStringLiteral("procedure StopHere"));
    // Both script procedures arrive here by name. Pascal names ignore case, so the comparison does
    // as well; whatever is not StopHere is taken as Note, whose text is the first parameter.
    report->OnUserFunction = [this](const QString& name, Variant& params) {
      if (name.compare(QLatin1String("StopHere"), Qt::CaseInsensitive) == 0)
        report->SetTerminated(true);
      else
        log << QStringLiteral("script ") + VarArrayGet(params, {0}).AsString();
      return Variant();
    };
    report->OnBeginDoc = [this](TObject*) { log << QStringLiteral("OnBeginDoc"); };
    report->OnAfterScriptCompile = [this](TObject*) { log << QStringLiteral("OnAfterScriptCompile"); };
    report->OnEndDoc = [this](TObject*) { log << QStringLiteral("OnEndDoc"); };
    // A run that succeeds and does nothing else is the default; tests replace it by calling OnRun
    // again.
    OnRun([](TTestEngine&) { return true; });
  }
  // The cast is unchecked, so this fits just the fixture's report, whose engine is the test one.
  TTestEngine& Engine() const { return *static_cast<TTestEngine*>(report->Engine()); }
  // The engine's run: logs "Run", then does Body.
  void OnRun(std::function<bool(TTestEngine&)> body) {
    // The body is captured by value because the handler is called long after OnRun has returned.
    // The open files are taken before the body runs, so the body can already read the copy.
    Engine().OnRun = [this, body](TTestEngine& engine) {
      log << QStringLiteral("Run");
      tempFiles = OpenFilesInDir();
      return body(engine);
    };
  }
  void SetScript(const char* text) { report->GetScriptText()->SetText(QString::fromUtf8(text)); }
  QStringList Messages() const {
    QStringList texts;
    for (const TestDialogService::Shown& shown : dialogs.Messages) texts << shown.Text;
    return texts;
  }
  // Sees files that have a name in the folder, hidden ones included. OpenFilesInDir covers those
  // that are merely held open, so a check for leftovers needs both.
  QStringList FilesLeft() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
  // The files of the temporary folder the process holds open, as paths
  // that open them again; a temporary file may have no name in the folder.
  QStringList OpenFilesInDir() const {
    // The links under /proc show resolved paths, so the folder is made canonical first. The
    // closing slash keeps a neighbour such as "tmp12" from matching "tmp1".
    const QByteArray folder = QFile::encodeName(QDir(dir.path()).canonicalPath()) + '/';
    QStringList open;
    const QString fds = QStringLiteral("/proc/self/fd/");
    for (const QString& fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
      char target[4096];
      // readlink writes no terminating zero, so the returned size bounds the text. It gives -1 for
      // a descriptor closed since the listing, such as the one used to list the folder, and that
      // entry is skipped.
      const ssize_t size = ::readlink(QFile::encodeName(fds + fd).constData(), target, sizeof target);
      if (size > 0 && QByteArray(target, size).startsWith(folder)) open << fds + fd;
    }
    return open;
  }

  // Members are destroyed in reverse order, so the dialogs and the folder declared before the
  // report outlive it.
  TestDialogService dialogs;
  QTemporaryDir dir;
  kbo::Owned<TkboReport> report;
  QStringList log;
  // The files of the temporary folder open while the engine ran.
  QStringList tempFiles;
};

TEST_F(PrepareReportTest, EventsScriptAndEngineRunInOrder) {
  SetScript("begin\n  Note('main');\nend.");
  EXPECT_TRUE(report->PrepareReport()) << Messages().join(u'|').toStdString();
  // The main block runs after compiling and before the engine, so a script can still set up the
  // report at that point.
  EXPECT_EQ(log, QStringList({"OnBeginDoc", "OnAfterScriptCompile", "script main", "Run", "OnEndDoc"}));
  EXPECT_EQ(Engine().Calls, QStringList({"Run(1,0,0)"}));
  EXPECT_TRUE(Messages().isEmpty());
  auto* pages = static_cast<TTestPreviewPages*>(report->PreviewPages());
  EXPECT_EQ(pages->Calls.count(QStringLiteral("Clear")), 1);
  // Cleared so that the second run is judged by its own calls. Passing false keeps the pages
  // already prepared, where the first run cleared them once.
  pages->Calls.clear();
  EXPECT_TRUE(report->PrepareReport(false));
  EXPECT_FALSE(pages->Calls.contains(QStringLiteral("Clear"))) << "the last report kept";
}

TEST_F(PrepareReportTest, ADataSetItemWithoutADataSetKeepsTheReportFromRunning) {
  // The item carries a name that no data set answers to.
  report->DataSets()->Add(nullptr)->SetDataSetName(QStringLiteral("Customers"));
  EXPECT_FALSE(report->PrepareReport());
  // The check comes before the first event, so not even OnBeginDoc is logged.
  EXPECT_TRUE(log.isEmpty());
  EXPECT_EQ(Messages(), QStringList({Heading + QStringLiteral("Dataset \"Customers\" does not exist") +
                                     report->Errors().LineBreak()}));
}

TEST_F(PrepareReportTest, AMainBlockThatStopsTheReportSkipsTheEngineQuietly) {
  // StopHere sets Terminated, and the script breaks off there, so the note after it never reaches
  // the log.
  SetScript("begin\n  StopHere;\n  Note('after');\nend.");
  EXPECT_FALSE(report->PrepareReport());
  // Neither the engine nor OnEndDoc follows. Stopping is not an error: the result is false, but no
  // message appears, and Terminated stays set for the caller to ask.
  EXPECT_EQ(log, QStringList({"OnBeginDoc", "OnAfterScriptCompile"}));
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_TRUE(report->Terminated());
}

TEST_F(PrepareReportTest, AScriptThatDoesNotCompileEndsTheRunWithItsError) {
  // The call lacks its closing bracket. OnBeginDoc comes before compiling and is therefore still
  // logged, while OnAfterScriptCompile is not.
  SetScript("begin\n  Note('main'\nend.");
  EXPECT_FALSE(report->PrepareReport());
  EXPECT_EQ(log, QStringList({"OnBeginDoc"}));
  ASSERT_EQ(Messages().size(), 1);
  // Just the heading is compared, because the rest is the compiler's own wording.
  EXPECT_TRUE(Messages()[0].startsWith(Heading));
}

TEST_F(PrepareReportTest, LibraryErrorsOfTheRunAreReportedOnceSortedAndTheTemplateRestored) {
  // Replaces the fixture's handler and leaves traces in three ways: an error added to the list, a
  // renamed page and a thrown exception.
  report->OnBeginDoc = [this](TObject*) {
    report->Errors().Add(QStringLiteral("b: second"));
    report->FindObject(QStringLiteral("Page1"))->SetName(QStringLiteral("Renamed"));
    throw Exception(QStringLiteral("a: begin failed"));
  };
  EXPECT_FALSE(report->PrepareReport());
  EXPECT_FALSE(log.contains(QStringLiteral("Run")));
  const QString br = report->Errors().LineBreak();
  // The exception came second but is listed first, since the report sorts its errors: "a" before
  // "b". Both share a single message.
  EXPECT_EQ(Messages(), QStringList({Heading + "a: begin failed" + br + "b: second" + br}));
  EXPECT_EQ(report->Errors().Count(), 2) << "the errors outlive the reload";
  // The old name is back, so the template was reloaded although the run failed before the engine
  // started.
  EXPECT_TRUE(report->FindObject(QStringLiteral("Page1")));
  EXPECT_FALSE(report->Reloading());
}

TEST_F(PrepareReportTest, ErrorsReachTheCallerBySilentModeAndOutliveTheReloadWhole) {
  // The line break inside the error matters: errors carried over the reload as plain text and
  // split again would come back as two.
  OnRun([](TTestEngine&) -> bool { throw Exception(QStringLiteral("engine broke\non page 2")); });
  // In this mode the caller gets an exception with the same heading and text that a dialog would
  // have shown.
  report->EngineOptions()->SetNewSilentMode(simReThrow);
  EXPECT_EQ(MessageOf<Exception>([&] { report->PrepareReport(); }),
            Heading + "engine broke\non page 2" + report->Errors().LineBreak());
  report->EngineOptions()->SetNewSilentMode(simSilent);
  // In silent mode the caller sees just false and the list. The empty message list covers the
  // rethrowing run before it too.
  EXPECT_FALSE(report->PrepareReport());
  EXPECT_TRUE(Messages().isEmpty());
  // One entry after two failing runs: the list starts afresh with each run, and the text with two
  // lines is still one error.
  ASSERT_EQ(report->Errors().Count(), 1);
  EXPECT_EQ(report->Errors()[0], "engine broke\non page 2");
}

TEST_F(PrepareReportTest, PasswordAndSheetGapComeBackAfterTheReload) {
  // The reference is used again after the reload, so the test also relies on the options object
  // itself staying in place.
  TkboReportOptions& options = *report->ReportOptions();
  options.Password = QStringLiteral("secret");
  options.Author = QStringLiteral("Ann");
  report->PrintOptions()->SheetGap = 7;
  QString passwordDuringRun;
  OnRun([&](TTestEngine&) {
    passwordDuringRun = report->ReportOptions()->Password;
    // This change must vanish, which tells a reload from a template that was simply left alone.
    report->ReportOptions()->Author = QStringLiteral("changed by the run");
    return true;
  });
  EXPECT_TRUE(report->PrepareReport());
  EXPECT_EQ(passwordDuringRun, QString()) << "the copy is made without the password";
  // The copy holds no password, so it cannot come from there; it has to be kept aside during the
  // run and set again after the reload.
  EXPECT_EQ(options.Password, QStringLiteral("secret"));
  EXPECT_EQ(options.Author, QStringLiteral("Ann")) << "the template came back from the copy";
  EXPECT_EQ(report->PrintOptions()->SheetGap, 7);
  EXPECT_TRUE(Messages().isEmpty()) << "no password asked, no error";
}

TEST_F(PrepareReportTest, ALoadedTemplateComesBackFromTheCopyAsItWas) {
  // Two saves are compared byte for byte, so a property lost or altered by the reload shows up
  // without being named here.
  const auto saved = [this] {
    TMemoryStream stream;
    report->SaveToStream(stream);
    return stream.Data();
  };
  report->EngineOptions()->SetNewSilentMode(simSilent);
  // Compressed templates read only while a compressor is installed.
  const kbo::Owned<TkboGZipCompressor> compressor = kbo::MakeOwned<TkboGZipCompressor>(nullptr);
  for (const char* name : {"list.kbt", "groups.kbt", "dialog.kbt", "compressed.kbt", "master_detail.kbt",
                           "inherit_child_a.kbt"}) {
    // The reload is tried from a copy in memory and from one in a file, as both must restore the
    // same template.
    for (bool fileCache : {false, true}) {
      SCOPED_TRACE(QStringLiteral("%1, file cache %2").arg(QLatin1String(name)).arg(fileCache).toStdString());
      ASSERT_TRUE(report->LoadFromFile(QStringLiteral(KBO_TEST_DATA "/kbt/") + QLatin1String(name)));
      // The engine settings are made after the load and before the first save, so both saves
      // contain them and they cause no difference.
      report->EngineOptions()->SetUseFileCache(fileCache);
      report->EngineOptions()->SetTempDir(dir.path());
      report->EngineOptions()->SetNewSilentMode(simSilent);
      const QByteArray before = saved();
      // Whether the run succeeds does not matter here.
      report->PrepareReport();
      EXPECT_EQ(saved(), before);
    }
  }
}

TEST_F(PrepareReportTest, WithoutDestroyFormsTheTemplateStaysAsTheRunLeftIt) {
  // Without the reload there is nothing to make a copy for, so no temporary file is open during
  // the run even though the file cache is on.
  report->EngineOptions()->SetDestroyForms(false);
  report->EngineOptions()->SetUseFileCache(true);
  OnRun([&](TTestEngine&) {
    report->ReportOptions()->Author = QStringLiteral("changed by the run");
    return true;
  });
  EXPECT_TRUE(report->PrepareReport());
  EXPECT_TRUE(tempFiles.isEmpty());
  // The change made by the engine body stays in the template, the opposite of what a normal run
  // leaves.
  EXPECT_EQ(report->ReportOptions()->Author, QStringLiteral("changed by the run"));
}

TEST_F(PrepareReportTest, TheFileCopyIsPrivateHoldsNoPasswordAndGoesHoweverTheRunEnds) {
  report->EngineOptions()->SetUseFileCache(true);
  report->EngineOptions()->SetNewSilentMode(simSilent);
  report->ReportOptions()->Password = QStringLiteral("secret");
  struct Case {
    const char* Name;
    std::function<bool(TkboReport&)> Run;
    bool Result;
  };
  // Each way out of the engine's run is taken once: a true result, a false result, a stop, a
  // library error and a foreign exception.
  const Case cases[] = {
      {"success", [](TkboReport&) { return true; }, true},
      {"failure", [](TkboReport&) { return false; }, false},
      {"cancel",
       [](TkboReport& r) {
         r.SetTerminated(true);
         return false;
       },
       false},
      {"library error", [](TkboReport&) -> bool { throw Exception(QStringLiteral("broke")); }, false},
      {"other exception", [](TkboReport&) -> bool { throw std::runtime_error("out of order"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // New for each case, so text read in an earlier case cannot satisfy the check for Page1 below.
    QByteArray copyText;
    OnRun([&](TTestEngine&) {
      // With another number of files there is nothing definite to read; the run goes on and the
      // count check after it fails.
      if (tempFiles.size() == 1) {
        QFile file(tempFiles[0]);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        copyText = file.readAll();
        struct stat status {};
        EXPECT_EQ(::stat(QFile::encodeName(tempFiles[0]).constData(), &status), 0);
        // The mask 077 picks the permission bits of group and others. Mode 0600 leaves 0, while
        // 0640 would leave 040 and fail.
        EXPECT_EQ(status.st_mode & 077, 0u) << "private to the user";
      }
      // Done in each case before the run ends, so finding Page1 again afterwards proves the reload
      // for that way out.
      report->FindObject(QStringLiteral("Page1"))->SetName(QStringLiteral("Renamed"));
      return c.Run(*report);
    });
    // An exception that is not the library's own passes through PrepareReport to the caller, where
    // a library error turns into false. The checks below apply to both, so cleaning up may not
    // depend on the kind of exception.
    if (std::strcmp(c.Name, "other exception") == 0)
      EXPECT_THROW(report->PrepareReport(), std::runtime_error);
    else
      EXPECT_EQ(report->PrepareReport(), c.Result);
    EXPECT_EQ(tempFiles.size(), 1);
    EXPECT_TRUE(copyText.contains("Page1")) << "the copy holds the template";
    EXPECT_FALSE(copyText.contains("secret"));
    // The scrambled form is looked for as well, since a password stored that way would slip past
    // the search for the plain text.
    EXPECT_FALSE(copyText.contains(kboScramblePassword(QStringLiteral("secret")).toUtf8()));
    EXPECT_EQ(FilesLeft(), QStringList());
    // No descriptor may stay open either, as a file without a name would not appear in the folder
    // listing.
    EXPECT_EQ(OpenFilesInDir(), QStringList());
    EXPECT_EQ(report->ReportOptions()->Password, QStringLiteral("secret"));
    EXPECT_TRUE(report->FindObject(QStringLiteral("Page1")));
    EXPECT_FALSE(report->Reloading());
  }
}

TEST_F(PrepareReportTest, PreparingWhilePreparingIsRefused) {
  report->EngineOptions()->SetNewSilentMode(simSilent);
  // The quotes are empty because the report has no name.
  const QString refused =
      QStringLiteral("The report \"\" is being prepared: it cannot be prepared again before that ends");
  struct Case {
    const char* Name;
    std::function<void(TkboReport&)> Again;
  };
  // Three entry points lead to the engine, and each has to notice that a run is under way.
  const Case cases[] = {
      {"PrepareReport", [](TkboReport& r) { r.PrepareReport(); }},
      {"PreparePage", [](TkboReport& r) { r.PreparePage(r.Pages(0)); }},
      {"RunEngine", [](TkboReport& r) { r.RunEngine(true, true, nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // From an event before the engine runs, and from inside the engine's run
    // (an event its message processing lets through).
    for (bool inEngine : {false, true}) {
      // The engine outlives the loop, so calls from the previous round would spoil the count
      // below.
      Engine().Calls.clear();
      report->OnBeginDoc = [&](TObject*) {
        if (!inEngine) c.Again(*report);
      };
      OnRun([&](TTestEngine&) {
        if (inEngine) c.Again(*report);
        return true;
      });
      // The outer run fails too, even though its engine body returns true, because the refusal is
      // recorded in the report's errors. It stands there once, without a second error from the
      // outer run.
      EXPECT_FALSE(report->PrepareReport());
      EXPECT_EQ(report->Errors().Text(), refused + report->Errors().LineBreak());
      // A refused attempt does not reach the engine. Made from OnBeginDoc, its error also keeps
      // the outer run from starting the engine, giving 0; made from inside the engine, the outer
      // run has already been counted, giving 1.
      EXPECT_EQ(Engine().Calls.size(), inEngine ? 1 : 0);
    }
  }
  report->OnBeginDoc = nullptr;  // it refers to the loops' variables
  // Showing it meanwhile does nothing.
  OnRun([&](TTestEngine&) {
    report->ShowReport();
    EXPECT_FALSE(report->Timer()->isActive());
    EXPECT_FALSE(report->PreviewForm());
    return true;
  });
  // The showing attempt leaves no error behind, so this run succeeds, unlike the refused attempts
  // above.
  EXPECT_TRUE(report->PrepareReport());
  // Once the run is over the report prepares again.
  EXPECT_TRUE(report->PreparePage(report->Pages(0)));
}

TEST_F(PrepareReportTest, WithoutAnEngineTheErrorIsReported) {
  // Created after the fixture's factories have gone out of scope, so this report has no engine to
  // run.
  kbo::Owned<TkboReport> bare = kbo::MakeOwned<TkboReport>(nullptr);
  bare->EngineOptions()->SetNewSilentMode(simSilent);
  // The missing engine is reported like other errors of a run: a false result and one entry in the
  // list, with no crash on the null engine.
  EXPECT_FALSE(bare->PrepareReport());
  EXPECT_EQ(bare->Errors().Text(),
            QStringLiteral("The report has no engine to prepare it") + bare->Errors().LineBreak());
}

TEST_F(PrepareReportTest, PrintAndExportForwardToThePreparedPages) {
  auto* pages = static_cast<TTestPreviewPages*>(report->PreviewPages());
  // Makes the pages answer false, so the result of Print shows that it is passed on and not fixed.
  pages->PrintResult = false;
  EXPECT_FALSE(report->Print());
  EXPECT_TRUE(report->Export(nullptr));
  // Exactly one call each, in order, and no Clear, which a preparation would have added.
  EXPECT_EQ(pages->Calls, QStringList({"Print", "Export"}));
  EXPECT_TRUE(log.isEmpty()) << "nothing prepared";
}

}  // namespace
