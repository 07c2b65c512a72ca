// Hands a finished PDF to a CUPS queue with the settings of its job.
#pragma once

#include <QString>

#include "app/pdfjob/kboPdfDocument.h"
#include "pages/printer/kboPrinterBackend.h"

// Prints File on Printer ("queue" or "queue/instance") as a job titled Title
// with the sides and copies (of each page) of Job. The paper and the
// orientation of Job's sheet are asked for when all pages share them
// (Sheets); otherwise the pages keep their own and the printer fits them on
// its paper. Media is the media name of the sheet; empty takes the standard
// name of its size. Answers the job id; raises EPrinter with CUPS's reason
// when refused.
int kboCupsPrintFile(const QString& printer, const QString& file, const QString& title, const QString& media,
                     const TkboJobSettings& job, const TkboPdfSheets& sheets);
