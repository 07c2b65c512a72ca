// The base of export filters: components that write the objects of prepared
// pages into another format. A filter lists itself in the export-filter
// registry for as long as it exists, unless it was made with CreateNoRegister.
#pragma once

#include <QString>
#include <functional>

#include "platform/kernel/kboClasses.h"
#include "platform/values/kboSysUtils.h"

class TkboComponent;
class TkboReport;
class TkboReportPage;

class TkboCustomExportFilter : public TComponent {
  KBO_CLASS(TkboCustomExportFilter, TComponent)
 public:
  explicit TkboCustomExportFilter(TComponent* owner) : TComponent(owner) {}
  ~TkboCustomExportFilter() override;
  // Registers the filter unless it was made with CreateNoRegister.
  void AfterConstruction() override;

  // Makes a filter of the given class that stays out of the registry.
  static TkboCustomExportFilter* CreateNoRegister(const kbo::ClassInfo& filterClass);
  template <class T>
  static T* CreateNoRegister() {
    return static_cast<T*>(CreateNoRegister(T::StaticClassInfo()));
  }

  // The text of the filter in the preview's export menu.
  virtual QString GetDescription() const { return QString(); }
  virtual int ShowModal();
  virtual bool Start() { return true; }
  virtual void ExportObject(TkboComponent* obj) = 0;
  virtual void Finish() {}
  virtual void FinishPage(TkboReportPage* page, int index) {}
  virtual void StartPage(TkboReportPage* page, int index) {}

  bool NoRegister() const { return FNoRegister; }
  TkboReport* Report() const { return FReport; }
  void SetReport(TkboReport* value) { FReport = value; }
  bool ExportCurrentPage() const { return FExportCurrentPage; }
  void SetExportCurrentPage(bool value) { FExportCurrentPage = value; }
  // The page ranges to export ("1,3,5-7").
  const QString& PageNumbers() const { return FPageNumbers; }
  void SetPageNumbers(const QString& value) { FPageNumbers = value; }
  // The page header only on the first page, the footer only on the last.
  bool HeaderFooterOnce() const { return FHeaderFooterOnce; }
  void SetHeaderFooterOnce(bool value) { FHeaderFooterOnce = value; }

  bool ShowDialog() const { return FShowDialog; }
  void SetShowDialog(bool value) { FShowDialog = value; }
  const QString& FileName() const { return FFileName; }
  void SetFileName(const QString& value) { FFileName = value; }
  bool ExportNotPrintable() const { return FExportNotPrintable; }
  void SetExportNotPrintable(bool value) { FExportNotPrintable = value; }
  bool UseFileCache() const { return FUseFileCache; }
  void SetUseFileCache(bool value) { FUseFileCache = value; }
  const QString& DefaultPath() const { return FDefaultPath; }
  void SetDefaultPath(const QString& value) { FDefaultPath = value; }
  bool ShowProgress() const { return FShowProgress; }
  void SetShowProgress(bool value) { FShowProgress = value; }
  bool OverwritePrompt() const { return FOverwritePrompt; }
  void SetOverwritePrompt(bool value) { FOverwritePrompt = value; }
  TDateTime CreationTime() const { return FCreationTime; }
  void SetCreationTime(TDateTime value) { FCreationTime = value; }
  bool DataOnly() const { return FDataOnly; }
  void SetDataOnly(bool value) { FDataOnly = value; }

  std::function<void(TObject*)> OnBeforeExport;
  std::function<void(TObject*)> OnBeginExport;

 private:
  bool FNoRegister = false;
  TkboReport* FReport = nullptr;
  bool FExportCurrentPage = false;
  QString FPageNumbers;
  bool FHeaderFooterOnce = false;
  bool FShowDialog = true;
  QString FFileName;
  bool FExportNotPrintable = false;
  bool FUseFileCache = true;
  QString FDefaultPath;
  bool FShowProgress = false;
  bool FOverwritePrompt = false;
  TDateTime FCreationTime = 0;
  bool FDataOnly = false;
};
