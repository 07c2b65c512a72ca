// A print job drawn into a PDF, the way both printer backends print. A job
// for a printer is drawn into a private temporary file that is handed over
// only when the job completes, so an aborted job sends nothing. A job for a
// file is written beside it and renamed over it at the end, so the file
// appears whole or not at all, with the permissions the umask gives a new
// file (an existing file keeps its own).
#pragma once

#include <QPageLayout>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QFileDevice;
class QPainter;
class QPdfWriter;

// What the pages of a document share: one paper (else each page has a size
// of its own) and one orientation (else each page lies as it was drawn).
struct TkboPdfSheets {
  bool OnePaper = true;
  bool OneOrientation = true;
};

class TkboPdfDocument {
 public:
  TkboPdfDocument();
  ~TkboPdfDocument();

  // Opens a document of pages laid out as Layout, drawn at Dpi, into
  // FileName (empty: a temporary file); answers the painter of its first
  // page, or null when the file can't be made.
  QPainter* Begin(const QString& fileName, const QPageLayout& layout, int dpi, const QString& title);
  bool Active() const { return FPainter != nullptr; }
  // Pages begun after this call are laid out as Layout.
  void SetNextLayout(const QPageLayout& layout);
  void NewPage();
  // Ends the drawing and checks that the whole PDF was written (not so on a
  // full disk); then a file job's file is put in place, or a printer job's
  // PDF is given to HandOver with what its pages share, which raises when
  // the printer refuses it. Raises EPrinter when any of it fails. The
  // document is gone afterwards.
  void Finish(const std::function<void(const QString& pdf, const TkboPdfSheets& sheets)>& handOver);
  // Drops the document; a temporary PDF or an unfinished file goes with it.
  void Drop();

  // A number for messages: 0 idle, 1 active, 2 aborted, 3 error.
  int State() const { return FState; }
  void SetState(int value) { FState = value; }

 private:
  QString FFileName;
  std::unique_ptr<QFileDevice> FOutput;
  std::unique_ptr<QPdfWriter> FWriter;
  std::unique_ptr<QPainter> FPainter;
  std::optional<QPageLayout> FNextLayout;
  QPageLayout FFirstLayout;
  TkboPdfSheets FSheets;
  int FState = 0;
};
