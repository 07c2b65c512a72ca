// The report's preview attachment, its progress reporting and what it asks of
// its environment: the settings file, the program folder and the printer.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>

#include "model/bases/kboCustomEngine.h"
#include "model/bases/kboCustomPreviewPages.h"
#include "model/bases/kboPrinterPaper.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPrintOptions.h"
#include "model/report/kboReport.h"
#include "model/util/kboProgress.h"
#include "model/util/kboRes.h"
#include "platform/io/kboIniFile.h"
#include "platform/values/kboSysUtils.h"
#include "script/files/zq_ifileaccess.h"

// Links a report to the preview that shows its pages, and turns a run's progress into events, a
// progress window and calls to the preview. ProgressStart makes the window, Progress updates it
// and ProgressStop drops it; in an unattended run they do nothing. A Cancel there ends up in the
// report's terminated flag, set by Progress or by CancelRequested, which the script's line hook
// polls.
void TkboReport::SetPreview(TkboCustomPreview* value) {
  if (FPreview && !value) {
    FPreview->SetReport(nullptr);
    FPreview->SetPreviewPages(nullptr);
    FPreviewForm = nullptr;
  }
  FPreview = value;
  if (!value) return;
  // PrepareReport calls Init again on each run, so pages replaced since then reach the preview at
  // that point.
  value->Init(this, FPreviewPages);
  value->SetReport(this);
  value->SetPreviewPages(FPreviewPages);
  FPreviewForm = value->PreviewForm();
}

// Engine and pages point at each other, so both are told; null pages still go to the engine.
void TkboReport::SetPreviewPages(TkboCustomPreviewPages* value) {
  FPreviewPages = value;
  if (FEngine) FEngine->SetPreviewPages(value);
  if (value) value->SetEngine(FEngine.get());
}

namespace kbosettingsfile {

const QString& DefaultName() {
  static const QString name = QStringLiteral("tmp/kb5.ini");
  return name;
}

// The canonical file Name stands for inside the configuration folder Config,
// or empty when it would leave it: an absolute name, "..", a hidden part, a
// line break, or a link that leads out.
QString Resolve(const QString& name, const QString& config) {
  // A NUL is refused too: C file calls would end the name there and open another file than the one
  // checked.
  if (name.isEmpty() || QDir::isAbsolutePath(name) || name.contains(QChar(0)) || name.contains(u'\n') ||
      name.contains(u'\r'))
    return QString();
  // The leading dot catches ".." and hidden parts alike: "a/./b.ini" passes, "a/../b.ini" and
  // ".x/b.ini" do not.
  for (const QString& part : name.split(u'/', Qt::SkipEmptyParts))
    if (part != QLatin1String(".") && part.startsWith(u'.')) return QString();
  const QString folder = zqCanonicalPath(config, QString());
  const QString path = zqCanonicalPath(name, folder);
  // The name "." gets past the loop above but stands for the folder itself, hence the comparison
  // of the two.
  if (folder.isEmpty() || path == folder || !zqIsInsideFolder(path, folder) || zqIsHiddenBelow(path, folder))
    return QString();
  return path;
}

}  // namespace kbosettingsfile

kbo::Owned<TIniFile> TkboReport::GetIniFile() const {
  // Never outside the user's configuration folder of the program, nor where
  // the program happened to be started: the file is written unasked, so a
  // name that leads out is taken for the default.
  const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  QString path = kbosettingsfile::Resolve(FIniFile, config);
  if (path.isEmpty()) path = QDir(config).filePath(kbosettingsfile::DefaultName());
  return kbo::MakeOwned<TIniFile>(path);
}

// The trailing slash lets a caller append a file name directly.
QString TkboReport::GetApplicationFolder() const {
  if (ComponentState().Contains(csDesigning)) return QDir::currentPath() + QLatin1Char('/');
  return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

void TkboReport::SelectPrinter() { kboSelectPrinter(FPrintOptions->Printer); }

// Event handlers run inside this call and may come back to the report; CheckNotPreparing refuses a
// second preparation begun from one.
void TkboReport::ProcessMessages() const { QCoreApplication::processEvents(); }

bool TkboReport::CancelRequested() {
  // One clock serves all reports. Calls at 0, 40 and 100 ms process messages at 0 and 100 only.
  static QElapsedTimer clock;
  if (!Terminated() && !FEngineOptions->Unattended() && (!clock.isValid() || clock.elapsed() >= 100)) {
    // Restarted before the messages run, so a handler that gets back here does not soon process
    // them again.
    clock.start();
    ProcessMessages();
    // Looked at after the messages, which deliver the click and may also have dropped the window.
    if (FProgressWindow && FProgressWindow->Terminated()) SetTerminated(true);
  }
  return Terminated();
}

// A running report needs the old style for a window; exporting and printing need only
// FShowProgress.
bool TkboReport::ShowsProgressWindow(TkboProgressType progressType) const {
  // A program without widgets shows no window.
  return (FOldStyleProgress || progressType != ptRunning) && FShowProgress &&
         qobject_cast<QApplication*>(QCoreApplication::instance());
}

TkboCustomPreview* TkboReport::RunningPreview(TkboProgressType progressType) const {
  return progressType == ptRunning ? FPreview.data() : nullptr;
}

void TkboReport::ProgressStart(TkboProgressType progressType) {
  if (FEngineOptions->Unattended()) return;
  if (OnProgressStart) OnProgressStart(this, progressType, 0);
  if (ShowsProgressWindow(progressType)) {
    // Frees a leftover window before the new one is built; assignment alone would build the new
    // one first.
    FProgressWindow.reset();
    FProgressWindow = std::make_unique<TkboProgress>();
    FProgressWindow->Execute(0, QString(), true, false);
  }
  if (TkboCustomPreview* preview = RunningPreview(progressType))
    preview->ProgressStart(this, progressType, 0);
  ProcessMessages();
}

void TkboReport::Progress(TkboProgressType progressType, int progress) {
  if (FEngineOptions->Unattended()) return;
  if (OnProgress) OnProgress(this, progressType, progress);
  if (ShowsProgressWindow(progressType) && FProgressWindow) {
    // Only a running report's text depends on the pass; without an engine it is "prRunning".
    const char* key = progressType == ptExporting        ? "prExporting"
                      : progressType == ptPrinting       ? "prPrinting"
                      : FEngine && !FEngine->FinalPass() ? "prRunningFirst"
                                                         : "prRunning";
    FProgressWindow->SetMessage(Format(kboResources().Get(QLatin1String(key)), {Variant(progress)}));
    if (FProgressWindow->Terminated()) SetTerminated(true);
  }
  // The preview counts from zero: progress 1 reaches it as 0, while the event and the window get
  // 1.
  if (TkboCustomPreview* preview = RunningPreview(progressType))
    preview->ProgressStep(this, progressType, progress - 1);
  ProcessMessages();
}

// Needs the type given to ProgressStart, since the window is dropped under the same test that made
// it.
void TkboReport::ProgressStop(TkboProgressType progressType) {
  if (FEngineOptions->Unattended()) return;
  if (OnProgressStop) OnProgressStop(this, progressType, 0);
  if (ShowsProgressWindow(progressType)) FProgressWindow.reset();
  if (TkboCustomPreview* preview = RunningPreview(progressType)) preview->ProgressStop(this, progressType, 0);
  ProcessMessages();
}

void TkboReport::InternalOnProgress(const QString& text, bool flag) {
  if (FEngineOptions->Unattended()) return;
  if (FOldStyleProgress && FEngine && FEngine->Running() && FShowProgress && FProgressWindow)
    FProgressWindow->SetMessage(text);
  // The cast gives null for no form or another kind of form, and the text is then skipped.
  if (auto* form = dynamic_cast<TkboMessageTextForm*>(FPreviewForm.data())) form->SetMessageText(text, flag);
  ProcessMessages();
}
