// The engine options of a report: how it runs and how it reports errors.
#pragma once

#include <QString>

#include "platform/kernel/kboClasses.h"

// What becomes of the errors a report collects: a message box, nothing, or an
// exception for the caller.
KBO_ENUM(TkboSilentMode, simMessageBoxes, simSilent, simReThrow)

class TkboEngineOptions : public TPersistent {
  KBO_CLASS(TkboEngineOptions, TPersistent)
 public:
  TkboEngineOptions();
  // Resets ConvertNulls, IgnoreDevByZero and DoublePass; everything else stays.
  void Clear();
  // Copies the published options; the unpublished fields stay.
  void Assign(TPersistent* source) override;

  bool ConvertNulls() const { return FConvertNulls; }
  void SetConvertNulls(bool value) { FConvertNulls = value; }
  bool DoublePass() const { return FDoublePass; }
  void SetDoublePass(bool value) { FDoublePass = value; }
  // In megabytes.
  int MaxMemSize() const { return FMaxMemSize; }
  void SetMaxMemSize(int value) { FMaxMemSize = value; }
  bool PrintIfEmpty() const { return FPrintIfEmpty; }
  void SetPrintIfEmpty(bool value) { FPrintIfEmpty = value; }
  TkboSilentMode NewSilentMode() const { return FNewSilentMode; }
  void SetNewSilentMode(TkboSilentMode value) { FNewSilentMode = value; }
  // The older Boolean view of NewSilentMode: true only for simSilent.
  bool SilentMode() const { return FNewSilentMode == simSilent; }
  void SetSilentMode(bool value) { FNewSilentMode = value ? simSilent : simMessageBoxes; }
  const QString& TempDir() const { return FTempDir; }
  void SetTempDir(const QString& value) { FTempDir = value; }
  bool UseFileCache() const { return FUseFileCache; }
  void SetUseFileCache(bool value) { FUseFileCache = value; }
  bool IgnoreDevByZero() const { return FIgnoreDevByZero; }
  void SetIgnoreDevByZero(bool value) { FIgnoreDevByZero = value; }

  // Preparation frees the forms of dialog pages when it ends; the designer
  // clears it while it shows a preview.
  bool DestroyForms() const { return FDestroyForms; }
  void SetDestroyForms(bool value) { FDestroyForms = value; }
  // Dataset lookups of report objects go through the process-wide list.
  bool UseGlobalDataSetList() const { return FUseGlobalDataSetList; }
  void SetUseGlobalDataSetList(bool value) { FUseGlobalDataSetList = value; }
  // The report runs without progress, message processing or prompts; loading
  // then holds the library's global lock.
  bool Unattended() const { return FUnattended; }
  void SetUnattended(bool value) { FUnattended = value; }
  // The most pages a run may produce: a dataset without end or a script
  // that adds pages without end stops there with an error. Not stored in
  // templates; 100,000 unless the host sets it.
  int MaxPages() const { return FMaxPages; }
  void SetMaxPages(int value) { FMaxPages = value; }

 private:
  bool FConvertNulls = true;
  bool FDoublePass = false;
  int FMaxMemSize = 10;
  bool FPrintIfEmpty = true;
  TkboSilentMode FNewSilentMode = simMessageBoxes;
  QString FTempDir;
  bool FUseFileCache = false;
  bool FIgnoreDevByZero = false;
  bool FDestroyForms = true;
  bool FUseGlobalDataSetList = true;
  bool FUnattended = false;
  int FMaxPages = 100000;
};
