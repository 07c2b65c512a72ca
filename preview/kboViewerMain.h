// The viewer program's entry, shared by both programs: one report whose
// prepared pages hold the file named on the command line, shown in one
// preview window that is the program's main window.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "model/report/kboReport.h"
#include "pages/printer/kboPrinterBackend.h"
#include "preview/window/kboPreviewForm.h"
#include "script/files/zq_ifileaccess.h"

// What the program keeps from its start to its end. The window goes before
// the report: its preview control detaches itself from the report first.
struct TkboViewer {
  // The windows of every report give back what the viewer withheld.
  ~TkboViewer();
  // Scripts may reach files with the user's consent (a user sits at the
  // program). The policy keeps no answers: each report's script keeps its
  // own, so a file allowed for one report is asked again for the next.
  TzqFolderFileAccess FileAccess{false};
  TzqFileAccessInstallation FileAccessInstalled{&FileAccess};
  QString StartFileName;
  kbo::Owned<TkboReport> ViewerReport;
  std::unique_ptr<TkboPreviewForm> ViewerForm;
};

// The viewer's tool bar: Buttons without export, and without the designer's
// Edit button unless the user opted in with EditOptIn (the value of
// KBO_VIEWER_EDIT at start) exactly "1".
TkboPreviewButtons kboViewerButtons(TkboPreviewButtons buttons, const QByteArray& editOptIn);
// What the viewer withholds, from its own window and from every window a
// report's script opens in it.
TkboPreviewButtons kboViewerWithheldButtons(const QByteArray& editOptIn);

// Everything before the event loop: the scripts' file access installed
// until the viewer ends, the report without the export command and,
// unless KBO_VIEWER_EDIT is "1", without the edit command, the file of Arguments[1] loaded into its prepared
// pages, the window attached, set up, titled and shown. A file that is missing, fails to load or holds pages
// that cannot be shown leaves the window empty, with the file's name and the reason in status panel 1;
// nothing is raised.
std::unique_ptr<TkboViewer> kboStartViewer(const QStringList& arguments);

// The program: installs the printer backend, starts the viewer on the
// application's arguments and runs the event loop until the window closes,
// or until SIGINT or SIGTERM (then it answers 128 + the signal). With
// KBO_QUIT_AFTER_START set it prints the window's title and leaves at once.
int kboRunViewer(std::unique_ptr<TkboPrinterBackend> printerBackend);
