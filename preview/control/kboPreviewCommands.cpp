// The preview control's commands on the prepared report as a whole: print,
// export, save and open, add and delete pages, clear, cancel, and the
// message panel shown while the pages change.
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>

#include "model/io/kboCompressor.h"
#include "model/report/kboReport.h"
#include "model/report/kboReportOptions.h"
#include "model/util/kboMessages.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/ui/kboDialogs.h"
#include "platform/values/kboSysUtils.h"
#include "preview/control/kboPreview.h"

namespace {

const QString kKbvExtension = QStringLiteral(".kbv");

// The file dialogs' filter of prepared reports; a registered compressor
// adds its own.
QStringList KbvFilters() {
  QStringList filters{kboResources().Get(QStringLiteral("clKBVfiles")) + QStringLiteral(" (*.kbv)")};
  if (kboCompressorClass)
    filters << kboResources().Get(QStringLiteral("clComprPreparedRepFilter")) + QStringLiteral(" (*.kbv)");
  return filters;
}

}  // namespace

// The name's last extension becomes ".kbv"; the dots of its folders and a
// leading dot of its own name are no extension.
QString kboPreparedFileName(const QString& fileName) {
  const qsizetype nameStart = fileName.lastIndexOf(u'/') + 1;
  const qsizetype dot = fileName.lastIndexOf(u'.');
  if (dot <= nameStart) return fileName + kKbvExtension;
  return fileName.left(dot) + kKbvExtension;
}

void TkboPreview::Print() {
  TkboCustomPreviewPages* pages = PreviewPages();
  if (FRunning || !pages) return;
  pages->SetCurPreviewPage(FPageNo);
  // The store locks the view while it prints.
  const kbo::ScopeGuard unlock([this] { Unlock(); });
  pages->Print();
}

void TkboPreview::Export(TkboCustomExportFilter* filter) {
  TkboCustomPreviewPages* pages = PreviewPages();
  if (FRunning || !pages || !filter) return;
  pages->SetCurPreviewPage(FPageNo);
  // The store locks the view while it exports.
  const kbo::ScopeGuard unlock([this] { Unlock(); });
  pages->Export(filter);
}

// ---- Files.

void TkboPreview::SaveToFileDialog() {
  if (FRunning || !PreviewPages()) return;
  QFileDialog dialog(nullptr);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // Qt's own dialog would take this title by itself; the GTK theme's
  // native dialog shows only what it is given.
  dialog.setWindowTitle(QFileDialog::tr("Save As"));
  dialog.setNameFilters(KbvFilters());
  if (!FFileName.isEmpty()) {
    const QFileInfo open(FFileName);
    dialog.setDirectory(open.absolutePath());
    dialog.selectFile(open.fileName());
  }
  // Replacing a file is asked about the name really written, below.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (Dialogs().ShowModal(dialog) != mrOk || dialog.selectedFiles().isEmpty()) return;
  FWorkspace->repaint();
  const QString fileName = kboPreparedFileName(dialog.selectedFiles().constFirst());
  if (QFileInfo::exists(fileName) &&
      Dialogs().MessageBox(Format(kboGet(511), {Variant(fileName)}), dialog.windowTitle(),
                           MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  if (Report())
    Report()->ReportOptions()->Compressed = KbvFilters().indexOf(dialog.selectedNameFilter()) == 1;
  SaveToFile(fileName);
}

void TkboPreview::SaveToFile(const QString& fileName) {
  TkboCustomPreviewPages* pages = PreviewPages();
  if (FRunning || !pages) return;
  Lock();
  const kbo::ScopeGuard unlock([this] { Unlock(); });
  ShowMessage(kboResources().Get(QStringLiteral("clSaving")));
  // The store writes a temporary file and renames it: a failed save leaves
  // the old file as it was.
  pages->SaveToFile(fileName);
  FModified = false;
  SetFileName(fileName);
}

namespace {

// A save there replaces the file through a temporary one beside it, so the
// folder must take new files too.
bool Writable(const QString& fileName) {
  const QFileInfo file(fileName);
  if (file.exists() && (!file.isFile() || !file.isWritable())) return false;
  const QFileInfo folder(file.absolutePath());
  return folder.isDir() && folder.isWritable();
}

}  // namespace

bool TkboPreview::Save() {
  if (!FFileName.isEmpty() && Writable(FFileName))
    SaveToFile(FFileName);
  else
    SaveToFileDialog();
  return !FModified;
}

bool TkboPreview::QuerySaveChanges() {
  if (!FModified) return true;
  switch (kboConfirmMsg(kboResources().Get(QStringLiteral("dsSaveChangesTo")) + DocumentName() + u'?',
                        MB_YESNOCANCEL)) {
    case IDYES:
      return Save();
    case IDNO:
      return true;
    default:
      return false;
  }
}

void TkboPreview::LoadFromFileDialog() {
  if (FRunning || !PreviewPages()) return;
  if (!QuerySaveChanges()) return;
  QFileDialog dialog(nullptr);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setWindowTitle(QFileDialog::tr("Open"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(KbvFilters().mid(0, 1));
  if (!FFileName.isEmpty()) dialog.setDirectory(QFileInfo(FFileName).absolutePath());
  if (Dialogs().ShowModal(dialog) != mrOk || dialog.selectedFiles().isEmpty()) return;
  FWorkspace->repaint();
  LoadFromFile(dialog.selectedFiles().constFirst());
}

void TkboPreview::OpenFile(const QString& fileName) {
  if (FRunning || !PreviewPages()) return;
  if (!QuerySaveChanges()) return;
  LoadFromFile(fileName);
}

void TkboPreview::SetFileName(const QString& value) {
  FFileName = value;
  if (TkboPreviewOwnerForm* form = OwnerForm()) form->FileNameChanged();
}

QString TkboPreview::DocumentName() const {
  return FFileName.isEmpty() ? window()->windowTitle() : QFileInfo(FFileName).fileName();
}

void TkboPreview::LoadFromFile(const QString& fileName) {
  // Why a file does not open is told with its name, as the status bar tells
  // it at start-up: the store's reasons ("Invalid file format") name none.
  try {
    // The store would find no report there and say only that it found none.
    if (QFileInfo(fileName).isDir()) throw Exception(kboResources().Get(QStringLiteral("clFileIsFolder")));
    LoadWith([&](TkboCustomPreviewPages* pages) {
      if (!pages->LoadFromFile(fileName, false)) return false;
      SetFileName(fileName);
      return true;
    });
  } catch (Exception& e) {
    e.SetMessage(fileName + QStringLiteral(": ") + e.Message());
    throw;
  }
}

void TkboPreview::LoadFromStream(TStream& stream) {
  LoadWith([&](TkboCustomPreviewPages* pages) {
    pages->LoadFromStream(stream, false);
    return true;
  });
}

void TkboPreview::LoadWith(const std::function<bool(TkboCustomPreviewPages*)>& load) {
  TkboCustomPreviewPages* pages = PreviewPages();
  if (FRunning || !pages) return;
  Lock();
  // The store keeps what it showed when a file fails to load, and so does
  // the view: its page and outline change only with the pages.
  bool loaded = false;
  {
    const kbo::ScopeGuard done([&] {
      if (loaded) {
        FModified = false;
        SetPageNo(1);
        UpdateOutline();
      }
      Unlock();
      if (loaded) PageCountChanged();
    });
    ShowMessage(kboResources().Get(QStringLiteral("clLoading")));
    loaded = load(pages);
  }
}

// ---- Pages.

void TkboPreview::AddPage() {
  TkboCustomPreviewPages* pages = PreviewPages();
  if (FRunning || !pages) return;
  pages->AddEmptyPage(FPageNo - 1);
  FModified = true;
  UpdatePages();
  SetPageNo(FPageNo);
  PageCountChanged();
}

void TkboPreview::DeletePage() {
  TkboCustomPreviewPages* pages = PreviewPages();
  if (FRunning || !pages) return;
  pages->DeletePage(FPageNo - 1);
  FModified = true;
  if (FPageNo >= PageCount()) SetPageNo(FPageNo - 1);
  UpdatePages();
  DoPageChanged();
  PageCountChanged();
}

void TkboPreview::Clear() {
  if (FRunning) return;
  ClearPages();
  PageCountChanged();
}

void TkboPreview::ClearPages() {
  {
    const kbo::ScopeGuard unlock([this] { Unlock(); });
    Lock();
    if (PreviewPages()) PreviewPages()->Clear();
  }
  FWorkspace->ClearPageList();
  FThumbnail->ClearPageList();
  UpdateOutline();
  SetPageNo(1);
  FWorkspace->SetHorzRange(0);
  FWorkspace->SetVertRange(0);
  if (ThumbnailVisible()) {
    FThumbnail->SetHorzRange(0);
    FThumbnail->SetVertRange(0);
  }
}

void TkboPreview::Cancel() {
  if (FRunning && Report()) Report()->SetTerminated(true);
}

bool TkboPreview::Drawing() const { return FWorkspace->Drawing() || FThumbnail->Drawing(); }

void TkboPreview::StopDrawing() {
  FWorkspace->StopDrawing();
  FThumbnail->StopDrawing();
}

void TkboPreview::PageCountChanged() {
  // A hit belongs to the pages it was found on: other pages end the search.
  ClearFind();
  if (TkboPreviewOwnerForm* form = OwnerForm()) form->UpdateControls();
}

// ---- The message panel.

void TkboPreview::ShowMessage(const QString& text) {
  FMessagePanel->setGeometry((width() - 260) / 2, (height() - 75) / 3, 260, 75);
  FMessageLabel->setText(text);
  FMessagePanel->show();
  FMessagePanel->raise();
  // Loading and saving hold the event loop: the panel paints now.
  FMessagePanel->repaint();
}
