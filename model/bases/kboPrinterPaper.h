// The paper of the current printer as the report model sees it: new report
// pages take it as their defaults. The pages layer installs the function
// that reads it from its printer list at start-up.
#pragma once

#include "platform/graphics/kboPrinterTables.h"
#include "platform/graphics/kboPrinterTypes.h"

// Width and height in millimetres as the paper lies in Orientation.
struct TkboPrinterPaper {
  int PaperSize = kboDefaultPaper;
  double Width = 210;
  double Height = 297;
  TPrinterOrientation Orientation = poPortrait;
};

using TkboPrinterPaperFunc = TkboPrinterPaper (*)();
// Installed by the pages layer's start-up; null until then.
extern TkboPrinterPaperFunc kboPrinterPaperFunc;

// The current printer's paper; A4 portrait while no function is installed.
TkboPrinterPaper kboCurrentPrinterPaper();

// Makes the named printer current when the printer list has it; answers
// whether it did. Installed by the pages layer's start-up; null until then.
using TkboSelectPrinterFunc = bool (*)(const QString& name);
extern TkboSelectPrinterFunc kboSelectPrinterFunc;
// False, changing nothing, while no function is installed.
bool kboSelectPrinter(const QString& name);
