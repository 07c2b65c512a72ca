#include "app/pdfjob/kboPdfDocument.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryFile>

#include "pages/printer/kboPrinter.h"
#include "platform/kernel/kboScopeGuard.h"

TkboPdfDocument::TkboPdfDocument() = default;

TkboPdfDocument::~TkboPdfDocument() { Drop(); }

QPainter* TkboPdfDocument::Begin(const QString& fileName, const QPageLayout& layout, int dpi,
                                 const QString& title) {
  Drop();
  FFileName = fileName;
  if (fileName.isEmpty())
    FOutput = std::make_unique<QTemporaryFile>();
  else
    FOutput = std::make_unique<QSaveFile>(fileName);
  if (!FOutput->open(QIODevice::WriteOnly)) {
    Drop();
    FState = 3;
    return nullptr;
  }
  FWriter = std::make_unique<QPdfWriter>(FOutput.get());
  FWriter->setResolution(dpi);
  FWriter->setTitle(title);
  FWriter->setCreator(QStringLiteral("Kobalo Viewer"));
  FWriter->setPageLayout(layout);
  FFirstLayout = layout;
  FSheets = {};
  FPainter = std::make_unique<QPainter>();
  if (!FPainter->begin(FWriter.get())) {
    Drop();
    FState = 3;
    return nullptr;
  }
  FState = 1;
  return FPainter.get();
}

void TkboPdfDocument::SetNextLayout(const QPageLayout& layout) {
  if (FPainter) FNextLayout = layout;
}

void TkboPdfDocument::NewPage() {
  if (!FPainter) return;
  // The writer sizes a page when it begins it: the layout goes first.
  if (FNextLayout) {
    const QPageLayout layout = *std::exchange(FNextLayout, std::nullopt);
    FSheets.OnePaper = FSheets.OnePaper && layout.pageSize().isEquivalentTo(FFirstLayout.pageSize());
    FSheets.OneOrientation = FSheets.OneOrientation && layout.orientation() == FFirstLayout.orientation();
    FWriter->setPageLayout(layout);
  }
  FWriter->newPage();
}

void TkboPdfDocument::Finish(
    const std::function<void(const QString& pdf, const TkboPdfSheets& sheets)>& handOver) {
  if (!FPainter) return;
  const kbo::ScopeGuard drop([this] { Drop(); });
  const bool ended = FPainter->end();
  FPainter.reset();
  FWriter.reset();
  // Every write reached the file (a save file's commit doesn't see a failed
  // last flush), and only then a file is put in place.
  bool written = ended && FOutput->flush() && FOutput->error() == QFileDevice::NoError;
  auto* file = dynamic_cast<QSaveFile*>(FOutput.get());
  if (file) written = written && file->commit();
  FState = 3;  // until all of it has succeeded
  if (!written)
    throw EPrinter(FFileName.isEmpty() ? QStringLiteral("The document could not be written")
                                       : QStringLiteral("Cannot create file \"%1\"").arg(FFileName));
  if (!file) handOver(FOutput->fileName(), FSheets);
  FState = 0;
}

void TkboPdfDocument::Drop() {
  if (FPainter) {
    if (FPainter->isActive()) FPainter->end();
    FState = 2;
  }
  FPainter.reset();
  FWriter.reset();
  FNextLayout.reset();
  // A file not committed is discarded; the temporary file goes with it.
  if (auto* file = dynamic_cast<QSaveFile*>(FOutput.get())) file->cancelWriting();
  FOutput.reset();
}
