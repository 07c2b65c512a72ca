// Printing the prepared pages on the current printer: the print dialog, the
// page order with its ranges, copies and collation, odd or even pages,
// reverse order, bins and duplex per page, and the four print modes (a page
// per sheet, big pages split over sheets, small pages joined on a sheet,
// pages scaled to the sheet).
#include <QApplication>
#include <algorithm>
#include <cmath>
#include <utility>

#include "model/bases/kboCustomPreview.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboPrintOptions.h"
#include "model/report/kboReport.h"
#include "model/report/kboReportOptions.h"
#include "model/util/kboMessages.h"
#include "model/util/kboRes.h"
#include "model/util/kboUtils.h"
#include "pages/prepared/kboPreviewPages.h"
#include "pages/printer/kboPrintDialog.h"
#include "pages/printer/kboPrinter.h"
#include "platform/graphics/kboUnits.h"
#include "platform/kernel/kboInterrupt.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/ui/kboDialogs.h"
#include "platform/values/kboMath.h"

namespace {

// Copies the print dialog offers; more are taken as that many.
constexpr int MaxCopies = 1000;
// Millimetres a page may stand over a sheet and still count as fitting.
constexpr double FitTolerance = 11;

double PixelsPerMM(int dpi) { return dpi / kboMmPerInch; }

}  // namespace

// The state of one print job.
struct TkboPreviewPages::TPrintJob {
  TkboReport& Report;
  TkboPrintOptions& Options;
  TkboCustomPrinter& Printer;
  // Page numbers (from 1) of the page-range text; empty: every page.
  std::vector<int> Order;
  int N = 0;
  std::vector<int> UsedBins;
  TkboDuplexMode Duplex = dmNone;
  // A document was opened and is still to be ended (or aborted).
  bool DocumentOpen = false;
  // A page was printed: the settings below are those of the last one.
  bool Started = false;
  int LastPaper = 0, LastWidth = 0, LastHeight = 0, LastBin = 0;
  TPrinterOrientation LastOrientation = poPortrait;
  TkboDuplexMode LastDuplex = dmNone;
  // A blank back side is owed at the end of the pass.
  bool BlankPage = false;
  // The copy being printed: the pass of collated copies, or the copy the
  // program makes itself.
  int PassCopyNo = 1;
  // Copies of each page the printer makes.
  int PrinterCopies = 1;
  // Copies of each sheet the program makes itself: uncollated copies of a
  // job to a file, which holds no count of copies.
  int OwnCopies = 1;
  // The sheet of the modes other than pmDefault, upright (mm).
  double SheetWidth = 0, SheetHeight = 0, Gap = 0;
  // Position in the order reached by NextPrintPage.
  int Position = -1;
  // Copies without collation: the same page fills this many cells in pmJoin.
  int JoinCopy = 0;

  // The duplex of a page: the job's choice over the page's own. A page that
  // owes a blank back turns the flag (a change of duplex starts it afresh).
  TkboDuplexMode PageDuplex(const TkboReportPage& page, bool owesBlank) {
    const TkboDuplexMode duplex = Duplex != dmNone ? Duplex : page.Duplex;
    if (!owesBlank) return duplex;
    if (duplex != LastDuplex) BlankPage = false;
    if (duplex == dmVertical || duplex == dmHorizontal) BlankPage = !BlankPage;
    return duplex;
  }
  // The sheet of the modes other than pmDefault for pages in that
  // orientation; a custom sheet is given as it lies.
  void SetSheet(TPrinterOrientation orientation, int bin, TkboDuplexMode duplex, int copies) {
    const bool wide = kboLandscapeLike(orientation);
    Printer.SetPrintParams(Options.PrintOnSheet, wide ? SheetHeight : SheetWidth,
                           wide ? SheetWidth : SheetHeight, orientation, bin, duplex, copies);
  }
  void BeginDoc() {
    Printer.BeginDoc();
    DocumentOpen = true;
  }
  void Abort() {
    DocumentOpen = false;
    Printer.Abort();
  }
  void ProcessMessages() {
    if (!Report.EngineOptions()->Unattended()) QCoreApplication::processEvents();
  }
};

int TkboPreviewPages::CalcFitCount(double a, double b) {
  const double t = Trunc(a / b);
  // Close enough to a whole number of B: that many (halves to even), else one
  // more to hold what stands over.
  if (std::abs(t * b - a) < FitTolerance) return int(Round(a / b));
  return int(t) + 1;
}

void TkboPreviewPages::CalcSheetFit(double a1, double a2, double b1, double b2, int& c1, int& c2,
                                    bool& rotate) {
  c1 = CalcFitCount(a1, b1);
  c2 = CalcFitCount(a2, b2);
  const int turned1 = CalcFitCount(a1, b2);
  const int turned2 = CalcFitCount(a2, b1);
  rotate = turned1 * turned2 < c1 * c2;
  if (rotate) {
    c1 = turned1;
    c2 = turned2;
  }
}

int TkboPreviewPages::PageIndexAt(const TPrintJob& job, int position) {
  if (job.Order.empty()) return position >= 0 && position < job.N ? position : -1;
  if (position < 0 || position >= int(job.Order.size())) return -1;
  const int index = job.Order[size_t(position)] - 1;
  return index >= 0 && index < Count() ? index : -1;
}

TkboPageHandle TkboPreviewPages::NextPrintPage(TPrintJob& job) {
  ++job.Position;
  const int index = PageIndexAt(job, job.Position);
  return index == -1 ? TkboPageHandle() : ShownPage(index);
}

bool TkboPreviewPages::Print() {
  TkboPrinters& printers = kboPrinters();
  if (!printers.HasPhysicalPrinters) {
    kboErrorMsg(kboResources().Get(QStringLiteral("clNoPrinters")));
    return false;
  }
  SetPrintScale(1);
  TkboReport* report = Report();
  TkboPrintOptions& options = *report->PrintOptions();
  // The options hold what the dialog and the job change only for this call.
  const auto kept = kbo::MakeOwned<TkboPrintOptions>();
  kept->Assign(&options);
  TkboDuplexMode duplex = options.Duplex;
  // A named printer that can't be used stays chosen: the job says so below.
  try {
    report->SelectPrinter();
  } catch (const EPrinter&) {
  }

  bool dialogFile = false;
  if (options.ShowDialog) {
    TkboPrintDialog dialog(QApplication::activeWindow());
    dialog.Report = report;
    dialog.Duplex = duplex;
    if (dialog.Execute() != mrOk) {
      SetCopyNo(0);
      return false;
    }
    duplex = dialog.Duplex;
    options.Duplex = duplex;
    dialogFile = printers.Printer() && !printers.Printer()->FileName.isEmpty();
  }
  TkboCustomPrinter* printer = printers.Printer();
  // The file the dialog chose wins over the options' own.
  if (printer && !dialogFile) printer->FileName = options.OutputFile;

  bool printed = false;
  {
    // Whatever happens from here: the closing event, and the options back.
    const kbo::ScopeGuard restore([&] {
      SetCopyNo(0);
      options.Assign(kept.get());
    });
    try {
      printed = PrintJob(options, printer, duplex);
    } catch (...) {
      if (report->OnAfterPrintReport) report->OnAfterPrintReport(report);
      throw;
    }
    if (report->OnAfterPrintReport) report->OnAfterPrintReport(report);
  }
  return printed;
}

bool TkboPreviewPages::PrintJob(TkboPrintOptions& options, TkboCustomPrinter* printer,
                                TkboDuplexMode duplex) {
  TkboReport* report = Report();
  const bool valid = printer && printer->Initialized;
  double sheetWidth = 0, sheetHeight = 0;
  if (valid && options.PrintMode != pmDefault) {
    // The sheet of the other modes, upright; 256 is the printer's own, which
    // lies as its last job left it.
    if (options.PrintOnSheet == kboCustomPaper) {
      const bool wide = kboLandscapeLike(printer->Orientation);
      printer->SetViewParams(kboCustomPaper, wide ? printer->PaperHeight : printer->PaperWidth,
                             wide ? printer->PaperWidth : printer->PaperHeight, poPortrait);
    } else {
      printer->SetViewParams(options.PrintOnSheet, 0, 0, poPortrait);
    }
    sheetWidth = printer->PaperWidth;
    sheetHeight = printer->PaperHeight;
  }
  if (report->OnPrintReport) report->OnPrintReport(report);
  report->DoNotifyEvent(report, report->OnReportPrint, !report->EngineOptions()->DestroyForms());
  if (TkboCustomPreview* preview = report->Preview()) {
    preview->Lock();
    preview->repaint();
  }
  // A printer that could not be set up prints nothing, and says so.
  if (!valid) {
    kboErrorMsg(QStringLiteral("Printer selected is not valid"));
    return false;
  }
  TPrintJob job{*report, options, *printer, {}, 0, {}};
  job.Duplex = duplex;
  job.SheetWidth = sheetWidth;
  job.SheetHeight = sheetHeight;
  job.Gap = options.SheetGap;
  // A range with no page of the report prints nothing, rather than all, and
  // so does one with too many; a text that is no range raises.
  if (const QString fault = kboPageRangeFault(options.PageNumbers, Count()); !fault.isEmpty()) {
    kboErrorMsg(fault);
    return false;
  }
  kboParsePageNumbers(options.PageNumbers, job.Order, Count());
  ClearCache();

  report->SetTerminated(false);
  report->ProgressStart(ptPrinting);
  // A failure half-way drops the document and ends the progress.
  const kbo::ScopeGuard stop([&] {
    if (job.DocumentOpen) job.Abort();
    report->ProgressStop(ptPrinting);
  });
  // A page of many views is long to draw: Cancel is seen between its views.
  const kbo::StopCheck cancel([report] { return report->CancelRequested(); });
  printer->Title =
      report->ReportOptions()->Name.isEmpty() ? report->FileName() : report->ReportOptions()->Name;
  options.Copies = std::clamp(options.Copies, 1, MaxCopies);
  // Collated copies are passes, and joined pages fill cells with their
  // copies. Other copies are the printer's to make; but a file holds one
  // copy, so for a file the program makes them.
  if (!options.Collate && options.PrintMode != pmJoin) {
    if (printer->FileName.isEmpty())
      job.PrinterCopies = options.Copies;
    else
      job.OwnCopies = options.Copies;
  }
  job.N = job.Order.empty() ? Count() : int(job.Order.size());
  if (options.Collate) {
    for (int pass = 1; pass <= options.Copies && !report->Terminated(); ++pass) {
      job.PassCopyNo = pass;
      PrintPass(job);
      // An odd pass in duplex ends on a blank back, so the next copy starts
      // on a sheet of its own.
      if (job.BlankPage && job.DocumentOpen && !report->Terminated()) {
        job.BlankPage = false;
        printer->BeginPage();
        printer->EndPage();
      }
    }
  } else {
    PrintPass(job);
  }
  // A cancelled job is dropped (by the guard above), not sent half-printed.
  if (job.DocumentOpen && !report->Terminated()) {
    job.DocumentOpen = false;
    printer->EndDoc();
  }
  return true;
}

void TkboPreviewPages::PrintPass(TPrintJob& job) {
  if (job.Options.PrintMode == pmJoin) {
    PrintJoined(job);
    return;
  }
  PrintNormal(job);
}

void TkboPreviewPages::PrintNormal(TPrintJob& job) {
  const bool split = job.Options.PrintMode == pmSplit;
  // The i-th page of the order; false stops the pass.
  const auto print = [&](int i) {
    const int position = job.Options.Reverse ? job.N - 1 - i : i;
    return split ? PrintPageSplit(job, position) : PrintPage(job, position);
  };
  // Copies the program makes are copies of each sheet, as a printer makes
  // them: the pages since the last whole sheet (a front with its back, or a
  // page's pieces) go again.
  const auto copySheet = [&](int from, int to, bool blankBack) {
    for (int copy = 2; copy <= job.OwnCopies; ++copy) {
      if (blankBack) {
        job.Printer.BeginPage();
        job.Printer.EndPage();
        job.BlankPage = false;
      }
      job.PassCopyNo = copy;
      for (int i = from; i < to; ++i)
        if (!print(i)) return false;
    }
    job.PassCopyNo = 1;
    return true;
  };
  int sheetStart = 0;
  for (int i = 0; i < job.N; ++i) {
    if (!print(i)) return;
    // A front printed in duplex waits for its back.
    if (job.OwnCopies == 1 || job.BlankPage) continue;
    if (!copySheet(sheetStart, i + 1, false)) return;
    sheetStart = i + 1;
  }
  // A last front whose back stays blank.
  if (job.OwnCopies > 1 && sheetStart < job.N) copySheet(sheetStart, job.N, job.BlankPage);
}

TkboPageHandle TkboPreviewPages::StartPrintPage(TPrintJob& job, int position, int& index, int& copies,
                                                bool& stop) {
  stop = false;
  index = PageIndexAt(job, position);
  if (index == -1) return {};
  const TkboPrintPages pages = job.Options.PrintPages;
  if ((pages == ppOdd && (index + 1) % 2 == 0) || (pages == ppEven && (index + 1) % 2 == 1)) return {};
  if (Report()->Terminated()) {
    job.Abort();
    stop = true;
    return {};
  }
  // What the preview shows is printed: a page that cannot be built as the
  // blank sheet shown for it.
  TkboPageHandle page = ShownPage(index);
  if (!page) return {};
  copies = job.PrinterCopies;
  SetCopyNo(job.PassCopyNo);
  if (Report()->OnPrintPage) Report()->OnPrintPage(page.get(), CopyNo());
  return page;
}

bool TkboPreviewPages::PrintPage(TPrintJob& job, int position) {
  int index = -1, copies = 1;
  bool stop = false;
  const TkboPageHandle page = StartPrintPage(job, position, index, copies, stop);
  if (!page) return !stop;
  TkboCustomPrinter& printer = job.Printer;
  // A bin serves the first page that asks for it; later pages take their
  // bin for other pages.
  int bin = page->Bin;
  if (std::find(job.UsedBins.begin(), job.UsedBins.end(), bin) == job.UsedBins.end())
    job.UsedBins.push_back(bin);
  else
    bin = page->BinOtherPages;
  const TkboDuplexMode duplex = job.PageDuplex(*page, true);
  const int width = int(Round(page->PaperWidth())), height = int(Round(page->PaperHeight()));
  const bool sameSheet = job.Started && bin == job.LastBin && page->Orientation() == job.LastOrientation &&
                         duplex == job.LastDuplex;
  const bool scale = job.Options.PrintMode == pmScale;
  if (!scale && !(sameSheet && page->PaperSize() == job.LastPaper && width == job.LastWidth &&
                  height == job.LastHeight)) {
    printer.SetPrintParams(page->PaperSize(), page->PaperWidth(), page->PaperHeight(), page->Orientation(),
                           bin, duplex, copies);
  } else if (scale && !sameSheet) {
    job.SetSheet(page->Orientation(), bin, duplex, copies);
  }
  if (!job.Started) job.BeginDoc();
  printer.BeginPage();
  double kx = 1, ky = 1;
  if (scale) {
    // Stretched apart in each direction over the sheet as it lies; memos
    // scale their text by the smaller.
    kx = printer.PaperWidth / page->PaperWidth();
    ky = printer.PaperHeight / page->PaperHeight();
    SetPrintScale(std::min(kx, ky));
  }
  const double dpiX = printer.DPI.X, dpiY = printer.DPI.Y;
  // The canvas starts at the printable corner of the sheet.
  DrawPage(index, printer.Canvas.get(), dpiX / kboScreenPixelsPerInch * kx,
           dpiY / kboScreenPixelsPerInch * ky, -printer.LeftMargin * PixelsPerMM(dpiX),
           -printer.TopMargin * PixelsPerMM(dpiY));
  Report()->Progress(ptPrinting, index + 1);
  printer.EndPage();
  job.ProcessMessages();
  job.Started = true;
  job.LastPaper = page->PaperSize();
  job.LastWidth = width;
  job.LastHeight = height;
  job.LastBin = bin;
  job.LastOrientation = page->Orientation();
  job.LastDuplex = duplex;
  ClearCache();
  return true;
}

bool TkboPreviewPages::PrintPageSplit(TPrintJob& job, int position) {
  int index = -1, copies = 1;
  bool stop = false;
  const TkboPageHandle page = StartPrintPage(job, position, index, copies, stop);
  if (!page) return !stop;
  TkboCustomPrinter& printer = job.Printer;
  const int bin = index == 0 ? page->Bin : page->BinOtherPages;
  const double pageWidth = page->PaperWidth(), pageHeight = page->PaperHeight();
  // The pieces overlap by the gap and the margins the printer can't reach.
  int c1 = 0, c2 = 0;
  bool rotate = false;
  CalcSheetFit(pageWidth, pageHeight, job.SheetWidth, job.SheetHeight, c1, c2, rotate);
  double ovX = c1 > 1 ? job.Gap + printer.TopMargin + printer.BottomMargin : 0;
  double ovY = c2 > 1 ? job.Gap + printer.LeftMargin + printer.RightMargin : 0;
  if (rotate) std::swap(ovX, ovY);
  CalcSheetFit(pageWidth, pageHeight, job.SheetWidth - ovX, job.SheetHeight - ovY, c1, c2, rotate);
  const TPrinterOrientation orientation = rotate ? poLandscape : poPortrait;
  const TkboDuplexMode duplex = job.PageDuplex(*page, false);
  if (!job.Started || job.LastOrientation != orientation) job.SetSheet(orientation, bin, duplex, copies);
  if (!job.Started) job.BeginDoc();

  const double dpiX = printer.DPI.X, dpiY = printer.DPI.Y;
  const double sheetWidthPx = (rotate ? job.SheetHeight : job.SheetWidth) * PixelsPerMM(dpiX);
  const double sheetHeightPx = (rotate ? job.SheetWidth : job.SheetHeight) * PixelsPerMM(dpiY);
  const double left = printer.LeftMargin * PixelsPerMM(dpiX), right = printer.RightMargin * PixelsPerMM(dpiX);
  const double top = printer.TopMargin * PixelsPerMM(dpiY), bottom = printer.BottomMargin * PixelsPerMM(dpiY);
  const double gapX = job.Gap * PixelsPerMM(dpiX), gapY = job.Gap * PixelsPerMM(dpiY);
  const int pieceRight = int(Round(pageWidth * kb01cm * dpiX / kboScreenPixelsPerInch - right)) - 1;
  const int pieceBottom = int(Round(pageHeight * kb01cm * dpiY / kboScreenPixelsPerInch - bottom)) - 1;
  TCanvas& canvas = *printer.Canvas;
  const TRect whole(0, 0, 10000, 10000);
  double accY = 0, y0 = -top, oy = 0;
  for (int row = 0; row < c2; ++row) {
    double accX = 0, x0 = -left, ox = 0;
    for (int column = 0; column < c1; ++column) {
      {
        // The canvas gets its clip back whatever the drawing does.
        const TClipRegion saved = canvas.GetClipRgn();
        const kbo::ScopeGuard restoreClip([&] {
          canvas.SetClipRect(whole);
          canvas.SelectClipRgn(saved);
        });
        canvas.SetClipRect(whole);
        canvas.SetClipRect(TRect(int(Round(left + ox)), int(Round(top + oy)), pieceRight, pieceBottom));
        printer.BeginPage();
        DrawPage(index, &canvas, dpiX / kboScreenPixelsPerInch, dpiY / kboScreenPixelsPerInch, x0, y0);
        printer.EndPage();
      }
      ox = gapX;
      accX += sheetWidthPx - left - right - gapX;
      x0 = -accX;
    }
    oy = gapY;
    accY += sheetHeightPx - top - bottom - gapY;
    y0 = -accY;
  }
  Report()->Progress(ptPrinting, index + 1);
  job.ProcessMessages();
  job.Started = true;
  // The orientation of the sheets, so that the next page of the same layout
  // goes on without new settings.
  job.LastOrientation = orientation;
  ClearCache();
  return true;
}

int TkboPreviewPages::NextJoinedCell(TPrintJob& job) {
  const TkboPrintOptions& options = job.Options;
  // Without collation a page fills Copies cells in a row.
  if (!options.Collate && job.JoinCopy > 0 && job.JoinCopy < options.Copies) {
    ++job.JoinCopy;
    ClearCache();
    SetCopyNo(job.JoinCopy);
    return PageIndexAt(job, job.Position);
  }
  if (!NextPrintPage(job)) return -1;
  job.JoinCopy = 1;
  SetCopyNo(job.PassCopyNo);
  return PageIndexAt(job, job.Position);
}

void TkboPreviewPages::PrintJoined(TPrintJob& job) {
  if (Count() == 0) return;
  job.Position = -1;
  const TkboPageHandle first = NextPrintPage(job);
  if (!first) return;
  TkboCustomPrinter& printer = job.Printer;
  const double cellWidth = first->PaperWidth(), cellHeight = first->PaperHeight();
  int c1 = 0, c2 = 0;
  bool rotate = false;
  CalcSheetFit(job.SheetWidth, job.SheetHeight, cellWidth, cellHeight, c1, c2, rotate);
  if (rotate) std::swap(c1, c2);
  // Every pass goes on in the one document.
  if (!job.Started) {
    job.SetSheet(rotate ? poLandscape : poPortrait, first->Bin, job.PageDuplex(*first, false), 1);
    job.BeginDoc();
    job.Started = true;
  }
  const double dpiX = printer.DPI.X, dpiY = printer.DPI.Y;
  const double stepX = cellWidth * PixelsPerMM(dpiX), stepY = cellHeight * PixelsPerMM(dpiY);
  job.Position = -1;
  job.JoinCopy = 0;
  const auto morePlaces = [&] {
    return job.Position < job.N - 1 ||
           (!job.Options.Collate && job.JoinCopy > 0 && job.JoinCopy < job.Options.Copies);
  };
  bool filled = true;
  while (filled && morePlaces()) {
    printer.BeginPage();
    double y = -printer.TopMargin * PixelsPerMM(dpiY);
    for (int row = 0; row < c2 && filled; ++row) {
      double x = -printer.LeftMargin * PixelsPerMM(dpiX);
      for (int column = 0; column < c1; ++column) {
        const int index = NextJoinedCell(job);
        // A position without a page ends the mode.
        if (index == -1) {
          filled = false;
          break;
        }
        DrawPage(index, printer.Canvas.get(), dpiX / kboScreenPixelsPerInch, dpiY / kboScreenPixelsPerInch, x,
                 y);
        x += stepX;
      }
      y += stepY;
    }
    printer.EndPage();
    Report()->Progress(ptPrinting, job.Position);
    job.ProcessMessages();
    if (Report()->Terminated()) {
      job.Abort();
      return;
    }
    ClearCache();
  }
}
