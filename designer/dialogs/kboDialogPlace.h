// Dialogs that remember their place keep it in the report's settings file,
// in the section "Form5." and the dialog's class name (its object name).
#pragma once

class QWidget;
class TkboReport;

// "Visible" is written true first: the place was saved as the dialog hid,
// and the dialog being restored is about to show.
void kboRestoreDialogPlace(QWidget& form, const TkboReport& report);
void kboSaveDialogPlace(const QWidget& form, const TkboReport& report);
// Restores the place each time the form shows and saves it each time it
// hides; the report outlives the form.
void kboRememberPlace(QWidget& form, const TkboReport& report);
