/*
 * Publishes the settings of export filters and ties a filter's lifetime to its entry in the
 * registry. AfterConstruction adds the entry and the destructor removes it, both governed by the
 * same FNoRegister flag.
 */
#include "model/bases/kboCustomExportFilter.h"

#include "model/bases/kboClassRef.h"
#include "model/bases/kboRegistries.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/ui/kboDialogs.h"

KBO_CLASS_INFO(TkboCustomExportFilter, c) {
  using F = TkboCustomExportFilter;
  // The default matches the field's initial value in the header; change the two together.
  c.prop("ShowDialog", &F::ShowDialog, &F::SetShowDialog).def(true);
  c.prop("FileName", &F::FileName, &F::SetFileName);
  c.prop("ExportNotPrintable", &F::ExportNotPrintable, &F::SetExportNotPrintable).def(false);
  c.prop("UseFileCache", &F::UseFileCache, &F::SetUseFileCache);
  c.prop("DefaultPath", &F::DefaultPath, &F::SetDefaultPath);
  c.prop("ShowProgress", &F::ShowProgress, &F::SetShowProgress);
  c.prop("OverwritePrompt", &F::OverwritePrompt, &F::SetOverwritePrompt);
  c.prop("CreationTime", &F::CreationTime, &F::SetCreationTime).type("TDateTime");
  c.prop("DataOnly", &F::DataOnly, &F::SetDataOnly);
  c.method("OnBeforeExport", "TNotifyEvent");
  c.method("OnBeginExport", "TNotifyEvent");
}

TkboCustomExportFilter::~TkboCustomExportFilter() {
  // The registry may already be gone when a filter outlives the library.
  if (!FNoRegister) kboUnregisterExportFilter(this);
}

void TkboCustomExportFilter::AfterConstruction() {
  TComponent::AfterConstruction();
  // Tests the flag once, so setting it later would not take the filter off the list.
  if (!FNoRegister) kboExportFilters().Register(this);
}

TkboCustomExportFilter* TkboCustomExportFilter::CreateNoRegister(const kbo::ClassInfo& filterClass) {
  // The callback sets the flag on the new object, which has to happen before AfterConstruction
  // tests it.
  return kboCreateFromClass<TkboCustomExportFilter>(filterClass, nullptr,
                                                    [](TkboCustomExportFilter& f) { f.FNoRegister = true; });
}

// Shows nothing and answers as if confirmed, so a filter without a dialog needs no override.
int TkboCustomExportFilter::ShowModal() { return mrOk; }
