#include "designer/window/kboDesignerFormServices.h"

#include "designer/core/kboDesignerCore.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboDisplayCommands.h"
#include "designer/window/kboFileCommands.h"
#include "designer/window/kboSettingsCommands.h"

TkboDesignerFormServices::TkboDesignerFormServices(TkboDesignerForm& window)
    : TkboDesignerServices(window), FWindow(window) {}

// ---- The report

bool TkboDesignerFormServices::IsOperationAllowed(TkboDesignerRestriction restriction) const {
  return kboIsOperationAllowed(restriction);
}

bool TkboDesignerFormServices::CheckModified(bool callEvents) {
  return FWindow.Commands().File().CheckModified(callEvents);
}

void TkboDesignerFormServices::RunLocked(const std::function<void()>& step) { FWindow.RunLocked(step); }
void TkboDesignerFormServices::SetReportDefaults() { FWindow.Commands().File().SetReportDefaults(); }
TkboPictureCache* TkboDesignerFormServices::PictureCache() const { return &FWindow.Core().PictureCache(); }

// ---- Templates

void TkboDesignerFormServices::GetTemplateList(TStrings* list) {
  FWindow.Commands().File().GetTemplateList(list);
}
QString TkboDesignerFormServices::TemplateFolder() const {
  return FWindow.Commands().File().TemplateFolder();
}

void TkboDesignerFormServices::SetTemplateFolder(const QString& folder) {
  FWindow.Commands().File().SetTemplateFolder(folder);
}

// ---- The code page

void TkboDesignerFormServices::SwitchToCodeWindow() { FWindow.SetPage(nullptr); }
TkboCustomSyntaxMemo* TkboDesignerFormServices::CodeWindow() const { return FWindow.CodeWindow(); }

// ---- Units, grid and the designer's options

TkboDesignerUnits TkboDesignerFormServices::DesignerUnits() const { return FWindow.Core().Units(); }
void TkboDesignerFormServices::SetUnits(TkboDesignerUnits value) {
  FWindow.Commands().Display().SetUnits(value);
}
TkboDesignerWorkspace* TkboDesignerFormServices::Workspace() const { return FWindow.Workspace(); }

TkboDesignerSettings TkboDesignerFormServices::CurrentSettings() const {
  return FWindow.Commands().Settings().CurrentSettings();
}

void TkboDesignerFormServices::RestoreState(bool useDefaults, bool formOnly) {
  FWindow.Commands().Settings().RestoreState(useDefaults, formOnly);
}

void TkboDesignerFormServices::SetShowGrid(bool value) { FWindow.Commands().Display().SetShowGrid(value); }
void TkboDesignerFormServices::SetGridAlign(bool value) { FWindow.Commands().Display().SetGridAlign(value); }
void TkboDesignerFormServices::SetCmGridSize(double value) { FWindow.Core().SetCmGridSize(value); }
void TkboDesignerFormServices::SetInchGridSize(double value) { FWindow.Core().SetInchGridSize(value); }
void TkboDesignerFormServices::SetPixelGridSize(double value) { FWindow.Core().SetPixelGridSize(value); }
void TkboDesignerFormServices::SetDialogGridSize(double value) { FWindow.Core().SetDialogGridSize(value); }

void TkboDesignerFormServices::SetScriptFont(const QString& name, int size) {
  FWindow.Commands().Settings().SetScriptFont(name, size);
}

void TkboDesignerFormServices::SetWorkspaceColor(TColor value) {
  FWindow.Commands().Display().SetWorkspaceColor(value);
}

void TkboDesignerFormServices::SetToolsColor(TColor value) {
  FWindow.Commands().Display().SetToolsColor(value);
}
void TkboDesignerFormServices::SetEditAfterInsert(bool value) { FWindow.Core().SetEditAfterInsert(value); }
void TkboDesignerFormServices::SetDropFields(bool value) { FWindow.Core().SetDropFields(value); }
void TkboDesignerFormServices::SetShowStartup(bool value) { FWindow.Core().SetShowStartup(value); }
