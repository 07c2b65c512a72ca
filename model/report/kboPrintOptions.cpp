/*
 * Publishes the print options by name, resets them and copies them between objects. The
 * constructor runs Clear, which also looks up the printer name, so the resources are needed as
 * soon as an options object is made. Duplex, OutputFile and SheetGap are not registered and can be
 * reached only from code.
 */
#include "model/report/kboPrintOptions.h"

#include "model/util/kboRes.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboPrintOptions, c) {
  using O = TkboPrintOptions;
  c.prop("Copies", &O::Copies, &O::Copies).def(1);
  c.prop("Collate", &O::Collate, &O::Collate).def(true);
  c.prop("PageNumbers", &O::PageNumbers, &O::PageNumbers);
  // Its initial text comes from the resources, so there is no constant to declare as the default.
  c.prop("Printer", &O::Printer, &O::Printer).nodefault();
  c.prop("PrintMode", &O::PrintMode, &O::PrintMode).def(pmDefault);
  c.prop("PrintOnSheet", &O::PrintOnSheet, &O::PrintOnSheet).def(0);
  c.prop("PrintPages", &O::PrintPages, &O::PrintPages).def(ppAll);
  c.prop("Reverse", &O::Reverse, &O::Reverse).def(false);
  c.prop("ShowDialog", &O::ShowDialog, &O::ShowDialog).def(true);
  c.prop("SwapPageSize", &O::SwapPageSize, &O::SwapPageSize).stored(false);
}

TkboPrintOptions::TkboPrintOptions() { Clear(); }

void TkboPrintOptions::Clear() {
  Copies = 1;
  Collate = true;
  PageNumbers.clear();
  Printer = kboResources().Get(QStringLiteral("prDefault"));
  PrintMode = pmDefault;
  PrintOnSheet = 0;
  PrintPages = ppAll;
  Reverse = false;
  ShowDialog = true;
  Duplex = dmNone;
  SheetGap = 3;
}

void TkboPrintOptions::Assign(TPersistent* source) {
  auto* src = kbo::As<TkboPrintOptions>(source);
  if (!src) return;
  Copies = src->Copies;
  Collate = src->Collate;
  PageNumbers = src->PageNumbers;
  Printer = src->Printer;
  PrintMode = src->PrintMode;
  PrintOnSheet = src->PrintOnSheet;
  PrintPages = src->PrintPages;
  Reverse = src->Reverse;
  ShowDialog = src->ShowDialog;
  // Copied although it is not a published property.
  SheetGap = src->SheetGap;
}
