/*
 * Publishes the engine options as named properties and resets or copies them; member initialisers
 * give a new object its values before the constructor's Clear writes three of them again.
 */
#include "model/report/kboEngineOptions.h"

#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboEngineOptions, c) {
  using O = TkboEngineOptions;
  c.prop("ConvertNulls", &O::ConvertNulls, &O::SetConvertNulls).def(true);
  c.prop("DoublePass", &O::DoublePass, &O::SetDoublePass).def(false);
  c.prop("MaxMemSize", &O::MaxMemSize, &O::SetMaxMemSize).def(10);
  c.prop("PrintIfEmpty", &O::PrintIfEmpty, &O::SetPrintIfEmpty).def(true);
  // Shares FNewSilentMode with the next property: simReThrow reads here as false, and writing that
  // false back turns it into simMessageBoxes.
  c.prop("SilentMode", &O::SilentMode, &O::SetSilentMode).def(false);
  c.prop("NewSilentMode", &O::NewSilentMode, &O::SetNewSilentMode).def(simMessageBoxes);
  c.prop("TempDir", &O::TempDir, &O::SetTempDir);
  c.prop("UseFileCache", &O::UseFileCache, &O::SetUseFileCache).def(false);
  c.prop("IgnoreDevByZero", &O::IgnoreDevByZero, &O::SetIgnoreDevByZero).def(false);
}

TkboEngineOptions::TkboEngineOptions() { Clear(); }

void TkboEngineOptions::Clear() {
  FConvertNulls = true;
  FIgnoreDevByZero = false;
  FDoublePass = false;
}

void TkboEngineOptions::Assign(TPersistent* source) {
  auto* src = kbo::As<TkboEngineOptions>(source);
  // A source of another class is ignored and leaves every option as it was.
  if (!src) return;
  FConvertNulls = src->FConvertNulls;
  FDoublePass = src->FDoublePass;
  FMaxMemSize = src->FMaxMemSize;
  FPrintIfEmpty = src->FPrintIfEmpty;
  FNewSilentMode = src->FNewSilentMode;
  FTempDir = src->FTempDir;
  FUseFileCache = src->FUseFileCache;
  FIgnoreDevByZero = src->FIgnoreDevByZero;
}
