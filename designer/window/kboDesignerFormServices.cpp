/*
 * Forwards the requests of editors and tools to the designer window's core, command groups and
 * parts. Nothing is cached here: each call reaches through the window again, so the answer
 * reflects its present state. Files, templates and settings go to the matching command group,
 * while the code page is reached by setting a null page.
 */
#include "designer/window/kboDesignerFormServices.h"

#include "designer/core/kboDesignerCore.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboFileCommands.h"
#include "designer/window/kboSettingsCommands.h"

// The base receives the same window; the reference kept here gives access to the form's own
// members.
TkboDesignerFormServices::TkboDesignerFormServices(TkboDesignerForm& window)
    : TkboDesignerServices(window), FWindow(window) {}

// ---- The report

bool TkboDesignerFormServices::IsOperationAllowed(TkboDesignerRestriction restriction) const {
  // Asks the global check, so the window plays no part in the answer.
  return kboIsOperationAllowed(restriction);
}

bool TkboDesignerFormServices::CheckModified(bool callEvents) {
  return FWindow.Commands().File().CheckModified(callEvents);
}

void TkboDesignerFormServices::RunLocked(const std::function<void()>& step) { FWindow.RunLocked(step); }
void TkboDesignerFormServices::SetReportDefaults() { FWindow.Commands().File().SetReportDefaults(); }
// Points into the core's own cache: the caller must not delete it or keep it longer than the core.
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

TkboDesignerCore& TkboDesignerFormServices::Core() const { return FWindow.Core(); }
TkboDesignerWorkspace* TkboDesignerFormServices::Workspace() const { return FWindow.Workspace(); }

void TkboDesignerFormServices::RestoreState(bool useDefaults, bool formOnly) {
  FWindow.Commands().Settings().RestoreState(useDefaults, formOnly);
}
