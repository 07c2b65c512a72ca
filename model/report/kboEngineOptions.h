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
  TkboEngineOptions() = default;
  void Assign(TPersistent* source) override;

  bool DoublePass() const { return FDoublePass; }
  void SetDoublePass(bool value) { FDoublePass = value; }
  TkboSilentMode NewSilentMode() const { return FNewSilentMode; }
  void SetNewSilentMode(TkboSilentMode value) { FNewSilentMode = value; }
  // The older Boolean view of NewSilentMode: true only for simSilent.
  bool SilentMode() const { return FNewSilentMode == simSilent; }
  void SetSilentMode(bool value) { FNewSilentMode = value ? simSilent : simMessageBoxes; }
  const QString& TempDir() const { return FTempDir; }
  void SetTempDir(const QString& value) { FTempDir = value; }
  bool UseFileCache() const { return FUseFileCache; }
  void SetUseFileCache(bool value) { FUseFileCache = value; }
  // Dataset lookups of report objects go through the process-wide list.
  bool UseGlobalDataSetList() const { return FUseGlobalDataSetList; }
  void SetUseGlobalDataSetList(bool value) { FUseGlobalDataSetList = value; }
  // The report runs without progress, message processing or prompts; loading
  // then holds the library's global lock.
  bool Unattended() const { return FUnattended; }
  void SetUnattended(bool value) { FUnattended = value; }

 private:
  bool FDoublePass = false;
  TkboSilentMode FNewSilentMode = simMessageBoxes;
  QString FTempDir;
  bool FUseFileCache = false;
  bool FUseGlobalDataSetList = true;
  bool FUnattended = false;
};
