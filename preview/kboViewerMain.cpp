#include "preview/kboViewerMain.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>

#include "model/bases/kboCustomPreviewPages.h"
#include "model/report/kboPreviewOptions.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboRes.h"
#include "platform/io/kboIniFile.h"
#include "platform/kernel/kboInterrupt.h"
#include "platform/values/kboSysUtils.h"
#include "preview/layout/kboDock.h"

namespace {

// Loads the start file; answers why it could not be loaded, empty when it
// was. A missing file is no error of the store, so it is told here.
QString LoadStartFile(TkboCustomPreviewPages& pages, const QString& fileName) {
  if (QFileInfo(fileName).isDir()) return kboResources().Get(QStringLiteral("clFileIsFolder"));
  try {
    if (!pages.LoadFromFile(fileName, false)) return kboResources().Get(QStringLiteral("clFileNotFound"));
    return QString();
  } catch (...) {
    const QString reason = kboCurrentExceptionText();
    return reason.isEmpty() ? kboResources().Get(QStringLiteral("clFileNotFound")) : reason;
  }
}

// Attaches the window's preview control to the report, which lays the pages
// out and shows the first, and sets the window up.
void ShowReport(TkboPreviewForm& form, TkboReport& report) {
  form.Preview()->SetReport(&report);
  form.Preview()->SetPreviewPages(report.PreviewPages());
  report.SetPreview(form.Preview());
  form.Init();
}

// The viewer's window and its tool bar as they were left, from the
// report's settings file; a first run keeps the window as Init set it.
void RestoreLayout(TkboPreviewForm& form, const TkboReport& report) {
  kbo::Owned<TIniFile> ini = report.GetIniFile();
  if (!ini->SectionExists(QStringLiteral("Form5.") + kboFormClassName(form))) return;
  kboRestoreFormState(*ini, form);
  if (auto* toolbar = form.findChild<QWidget*>(QStringLiteral("ToolBar")))
    kboRestoreToolbarState(*ini, *toolbar);
}

void SaveLayout(const TkboPreviewForm& form, const TkboReport& report) {
  // Full screen is no layout to come back to.
  if (form.FullScreen()) return;
  kbo::Owned<TIniFile> ini = report.GetIniFile();
  kboSaveFormState(*ini, form);
  if (auto* toolbar = form.findChild<QWidget*>(QStringLiteral("ToolBar")))
    kboSaveToolbarState(*ini, *toolbar);
}

// The files past the first that the viewer does not open, each named once:
// a name of the file it opens is no other file. Names count as one file when
// their absolute paths meet, through links where the file is there.
QStringList FilesNotOpened(const QStringList& arguments) {
  const auto fileOf = [](const QString& name) {
    const QFileInfo info(name);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
  };
  QSet<QString> named{fileOf(arguments.value(1))};
  QStringList notOpened;
  for (const QString& name : arguments.mid(2))
    if (const QString file = fileOf(name); !named.contains(file)) {
      named.insert(file);
      notOpened << name;
    }
  return notOpened;
}

// Ctrl+C or a stop from the session (SIGINT, SIGTERM): what draws, prints or
// runs stops at its next check (kbo::Interrupted), and the program leaves its
// event loops in order, never in the middle of a write, with the shell's
// code for the signal.
void LeaveOnInterrupt() {
  kbo::InstallInterruptHandlers();
  const int wake = kbo::InterruptWakeDescriptor();
  if (wake < 0) return;
  auto* notifier = new QSocketNotifier(wake, QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, qApp, [notifier] {
    notifier->setEnabled(false);
    std::fprintf(stderr, "%s\n", qPrintable(kbo::InterruptedText()));
    QCoreApplication::exit(128 + kbo::InterruptSignal());
  });
}

}  // namespace

TkboPreviewButtons kboViewerWithheldButtons(const QByteArray& editOptIn) {
  return editOptIn == "1" ? TkboPreviewButtons{pbExport} : TkboPreviewButtons{pbExport, pbEdit};
}

TkboPreviewButtons kboViewerButtons(TkboPreviewButtons buttons, const QByteArray& editOptIn) {
  return buttons - kboViewerWithheldButtons(editOptIn);
}

TkboViewer::~TkboViewer() { TkboPreview::SetWithheldButtons({}); }

std::unique_ptr<TkboViewer> kboStartViewer(const QStringList& arguments) {
  auto viewer = std::make_unique<TkboViewer>();
  viewer->StartFileName = arguments.value(1);
  viewer->ViewerReport = kbo::MakeOwned<TkboReport>(nullptr);
  TkboReport* report = viewer->ViewerReport.get();
  TkboPreviewOptions& options = *report->PreviewOptions();
  const QByteArray editOptIn = qgetenv("KBO_VIEWER_EDIT");
  options.Buttons = kboViewerButtons(options.Buttons, editOptIn);
  TkboPreview::SetWithheldButtons(kboViewerWithheldButtons(editOptIn));
  QString failure;
  if (!viewer->StartFileName.isEmpty() && report->PreviewPages())
    failure = LoadStartFile(*report->PreviewPages(), viewer->StartFileName);

  viewer->ViewerForm = std::make_unique<TkboPreviewForm>();
  TkboPreviewForm* form = viewer->ViewerForm.get();
  // Nothing can catch a failure before the event loop: pages that cannot be
  // shown are dropped, and the window opens empty with the reason, as for a
  // file that does not load.
  try {
    ShowReport(*form, *report);
  } catch (...) {
    const QString reason = kboCurrentExceptionText();
    if (failure.isEmpty()) failure = reason;
    if (report->PreviewPages()) report->PreviewPages()->Clear();
    try {
      ShowReport(*form, *report);
    } catch (...) {
      // The status bar tells the reason already.
    }
  }
  // The title names the file shown, once it is shown.
  form->SetProgramTitle(QStringLiteral("Kobalo Viewer for Linux"));
  if (failure.isEmpty()) form->Preview()->SetFileName(viewer->StartFileName);
  // The viewer keeps its window layout between runs. The window always
  // shows, whatever the file says.
  kboGuarded([&] { RestoreLayout(*form, *report); });
  report->OnClosePreview = [form, report](QWidget*) { SaveLayout(*form, *report); };
  form->show();
  // Start-up goes on: the failure is told in the status bar, not in a box;
  // so are the files past the first, which the viewer does not open.
  QStringList notes;
  if (!failure.isEmpty()) notes << viewer->StartFileName + QStringLiteral(": ") + failure;
  if (const QStringList others = FilesNotOpened(arguments); !others.isEmpty())
    notes << Format(kboResources().Get(QStringLiteral("clOneFileOnly")),
                    {Variant(others.join(QStringLiteral(", ")))});
  if (!notes.isEmpty()) form->SetMessageText(notes.join(QStringLiteral("; ")), false);
  return viewer;
}

int kboRunViewer(std::unique_ptr<TkboPrinterBackend> printerBackend) {
  kboSetPrinterBackend(std::move(printerBackend));
  LeaveOnInterrupt();
  std::unique_ptr<TkboViewer> viewer = kboStartViewer(QCoreApplication::arguments());
  // Start-up check for the test suite: report the window and leave.
  if (qEnvironmentVariableIsSet("KBO_QUIT_AFTER_START")) {
    std::printf("%s\n", qPrintable(viewer->ViewerForm->windowTitle()));
    QTimer::singleShot(0, qApp, &QApplication::quit);
  }
  return QApplication::exec();
}
