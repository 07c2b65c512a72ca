// Hands a finished PDF to a CUPS queue with the settings of its job.
#pragma once

#include <QString>

#include "pages/printer/kboPrinterBackend.h"

// Prints File on Printer ("queue" or "queue/instance") as a job titled Title
// with the sheet, sides, copies (of each page) and orientation of Job. Media
// is the media name to ask for; empty takes the standard name of the sheet's
// size. Answers the job id; raises EPrinter with CUPS's reason when refused.
int kboCupsPrintFile(const QString& printer, const QString& file, const QString& title, const QString& media,
                     const TkboJobSettings& job);
