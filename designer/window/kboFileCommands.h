// The File menu's commands: new, open, save, save as, the recent files and
// the templates offered for new reports. The window makes one and connects
// its menu; the save question of the close and the dialogs that replace the
// report come here too.
#pragma once

#include <QString>
#include <QStringList>

#include "designer/options/kboDesigner.h"
#include "platform/kernel/kboClasses.h"
#include "platform/ui/kboCommonDialogs.h"

class TkboDesignerCore;
class TkboDesignerViews;
class TStringList;
class TStrings;

class TkboFileCommands {
 public:
  TkboFileCommands(TkboDesignerCore& core, TkboDesignerViews& views);
  ~TkboFileCommands();
  TkboFileCommands(const TkboFileCommands&) = delete;
  TkboFileCommands& operator=(const TkboFileCommands&) = delete;

  // The File menu's commands and their restrictions.
  void Connect();
  // Replaces the report by the default new one, unless the user keeps the
  // report at the save question or its save fails.
  void NewReport();
  // Script language, empty program and the first report page's paper.
  void SetReportDefaults();
  // An empty FileName opens through the dialog (or OnLoadReport); a name is
  // a recent file. A load that fails shows why and keeps the report.
  void OpenFile(const QString& fileName, bool callEvents);
  // True when the report was saved.
  bool SaveFile(bool saveAs, bool callEvents);
  // Before the report is replaced: true to go on, which a Yes gives only
  // when the save succeeded.
  bool CheckModified(bool callEvents);
  // FileName becomes the newest recent file; the File menu follows.
  void UpdateRecentFiles(const QString& fileName);
  const TStringList& RecentFiles() const { return *FRecentFiles; }
  // Files, oldest first, become the recent files (the newest
  // MaxRecentFiles of them); the File menu follows.
  void SetRecentFiles(const QStringList& files);
  // The template files offered for new reports.
  void GetTemplateList(TStrings* list);
  TOpenDialog& OpenDialog() const { return *FOpenDialog; }
  TSaveDialog& SaveDialog() const { return *FSaveDialog; }

  // The folder of the templates; the report's folder until one is set.
  const QString& TemplateFolder() const { return FTemplateFolder; }
  void SetTemplateFolder(const QString& folder) { FTemplateFolder = folder; }
  // The report files' extension without its dot.
  const QString& TemplatesExt() const { return FTemplatesExt; }

 private:
  void ForgetWatches();
  bool CanReplaceReport(TkboDesignerRestriction restriction) const;
  // Loads FileName into the report; false, with the reason shown and the
  // report as it was, when it cannot.
  bool LoadReportFile(const QString& fileName);

  TkboDesignerCore& FCore;
  TkboDesignerViews& FViews;
  QString FTemplateFolder;
  const QString FTemplatesExt;
  kbo::Owned<TOpenDialog> FOpenDialog = kbo::MakeOwned<TOpenDialog>(nullptr);
  kbo::Owned<TSaveDialog> FSaveDialog = kbo::MakeOwned<TSaveDialog>(nullptr);
  kbo::Owned<TStringList> FRecentFiles;
};
