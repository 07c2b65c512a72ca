// Windows of the report shown modally: its own preview window and the
// designer. They are plain windows, not dialogs, so the dialog service does
// not run them.
#pragma once

class QWidget;

// Shows Window modally and waits until it is hidden or freed, then frees it
// and lets the events it left behind run.
void kboShowModalWindow(QWidget* window);
