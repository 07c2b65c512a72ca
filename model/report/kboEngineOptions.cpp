#include "model/report/kboEngineOptions.h"

#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboEngineOptions, c) {
  c.prop("DoublePass", &TkboEngineOptions::DoublePass, &TkboEngineOptions::SetDoublePass).def(false);
  c.prop("SilentMode", &TkboEngineOptions::SilentMode, &TkboEngineOptions::SetSilentMode).def(false);
  c.prop("NewSilentMode", &TkboEngineOptions::NewSilentMode, &TkboEngineOptions::SetNewSilentMode)
      .def(simMessageBoxes);
  c.prop("TempDir", &TkboEngineOptions::TempDir, &TkboEngineOptions::SetTempDir);
  c.prop("UseFileCache", &TkboEngineOptions::UseFileCache, &TkboEngineOptions::SetUseFileCache).def(false);
}

void TkboEngineOptions::Assign(TPersistent* source) {
  auto* src = kbo::As<TkboEngineOptions>(source);
  if (!src) return;
  FDoublePass = src->FDoublePass;
  FNewSilentMode = src->FNewSilentMode;
  FTempDir = src->FTempDir;
  FUseFileCache = src->FUseFileCache;
  FUseGlobalDataSetList = src->FUseGlobalDataSetList;
  FUnattended = src->FUnattended;
}
