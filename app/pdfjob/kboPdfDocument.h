// A print job drawn into a PDF, the way both printer backends print. A job
// for a printer is drawn into a private temporary file that is handed over
// only when the job completes, so an aborted job sends nothing. A job for a
// file is written beside it and renamed over it at the end, so the file
// appears whole or not at all, with the permissions the umask gives a new
// file (an existing file keeps its own).
#pragma once

#include <QPageLayout>
#include <QString>
#include <memory>

class QFileDevice;
class QPainter;
class QPdfWriter;

class TkboPdfDocument {
 public:
  TkboPdfDocument();
  ~TkboPdfDocument();

  // Opens a document of pages laid out as Layout, drawn at Dpi, into
  // FileName (empty: a temporary file); answers the painter of its first
  // page, or null when the file can't be made.
  QPainter* Begin(const QString& fileName, const QPageLayout& layout, int dpi, const QString& title);
  bool Active() const { return FPainter != nullptr; }
  void NewPage();
  // Ends the drawing; raises EPrinter when the PDF was not written whole (a
  // full disk) or the file can't be put in place. A file job is then done; a
  // printer job's PDF stays at TempFileName() until Drop.
  void Finish();
  QString TempFileName() const;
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
  int FState = 0;
};
