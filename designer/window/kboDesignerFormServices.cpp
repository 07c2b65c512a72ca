// The designer services the editors use that the core and the file commands
// hold.
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboFileCommands.h"

TkboDesignerUnits TkboDesignerForm::DesignerUnits() const { return FCore->Units(); }

QString TkboDesignerForm::TemplateFolder() const { return FFileCommands->TemplateDir; }

void TkboDesignerForm::SetTemplateFolder(const QString& folder) { FFileCommands->TemplateDir = folder; }

void TkboDesignerForm::SetEditAfterInsert(bool value) { FCore->SetEditAfterInsert(value); }

void TkboDesignerForm::SetDropFields(bool value) { FCore->SetDropFields(value); }

void TkboDesignerForm::SetShowStartup(bool value) { FCore->SetShowStartup(value); }
