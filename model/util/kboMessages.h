// The library's message boxes, through the dialog service, and the one place
// where an error of a report becomes a message box, nothing or an exception.
#pragma once

#include <QString>

class TkboReport;

// An error box with an OK button.
void kboErrorMsg(const QString& text);
// A question with the buttons of Buttons (MB_YESNO, MB_YESNOCANCEL...);
// answers the ID of the button pressed (IDYES...).
int kboConfirmMsg(const QString& text, int buttons);
// An information box with an OK button.
void kboInfoMsg(const QString& text);
// By the report's silent mode: an error box (simMessageBoxes), nothing
// (simSilent) or an Exception carrying Text (simReThrow). Without a report,
// an error box.
void kboCommonErrorHandler(TkboReport* report, const QString& text);
// The report's Errors under the "clErrors" heading, through
// kboCommonErrorHandler.
void kboReportErrors(TkboReport* report);
