// The print options of a report: what a print job prints and how.
#pragma once

#include <QString>

#include "model/kernel/kboPrintTypes.h"
#include "platform/kernel/kboClasses.h"

KBO_ENUM(TkboPrintMode, pmDefault, pmSplit, pmJoin, pmScale)
KBO_ENUM(TkboPrintPages, ppAll, ppOdd, ppEven)

class TkboPrintOptions : public TPersistent {
  KBO_CLASS(TkboPrintOptions, TPersistent)
 public:
  TkboPrintOptions();
  // Every default except SwapPageSize, which stays as it is.
  void Clear();
  // Copies the published options but SwapPageSize, and the sheet gap.
  void Assign(TPersistent* source) override;

  int Copies = 1;
  bool Collate = true;
  // Page ranges such as "1,3-5".
  QString PageNumbers;
  QString Printer;
  TkboPrintMode PrintMode = pmDefault;
  // The paper id that pmJoin and pmScale print on.
  int PrintOnSheet = 0;
  TkboPrintPages PrintPages = ppAll;
  bool Reverse = false;
  bool ShowDialog = true;
  // Never stored in files.
  bool SwapPageSize = false;

  // The duplex choice the print dialog starts from and stores back.
  TkboDuplexMode Duplex = dmNone;
  // Handed to the printer as the name of its output file.
  QString OutputFile;
  // Millimetres the pieces of a split page overlap.
  int SheetGap = 3;
};
