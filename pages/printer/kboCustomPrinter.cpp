// The printer base with its paper and bin lists, and the virtual printer.
#include <algorithm>
#include <cstdint>

#include "model/util/kboRes.h"
#include "pages/printer/kboPrinter.h"

// Keeps a printer's bins and papers as name lists that carry their ids, converts between names and
// ids, and provides a printer that works from a paper table instead of a device. The constructor
// puts the automatic bin and the custom paper first, so index 0 of either list is the fallback for
// an unknown name. TkboVirtualPrinter::Init appends the known papers, and its view and print calls
// set the current sheet.
TkboCustomPrinter::TkboCustomPrinter(const QString& name, const QString& port)
    : Canvas(kbo::MakeOwned<TkboPrinterCanvas>(this)), Name(name), Port(port) {
  AddId(Bins, kboResources().Get(QStringLiteral("prDefault")), kboAutoBin);
  AddId(Papers, kboResources().Get(QStringLiteral("prCustom")), kboCustomPaper);
}

TkboCustomPrinter::~TkboCustomPrinter() = default;

// The ids ride in the lists' object slots, as the paper and bin lists of
// the page-settings dialogs expect them.
void TkboCustomPrinter::AddId(TStrings& list, const QString& name, int id) {
  list.AddObject(name, reinterpret_cast<TObject*>(intptr_t(id)));
}

int TkboCustomPrinter::IdAt(const TStrings& list, int index) {
  return int(reinterpret_cast<intptr_t>(list.GetObject(index)));
}

namespace {

// Answers the first match, or -1 when the list lacks the id, so callers must test the result
// before indexing with it.
int IndexOfId(const TStrings& list, int id, int (*idAt)(const TStrings&, int)) {
  for (int i = 0; i < list.Count(); ++i)
    if (idAt(list, i) == id) return i;
  return -1;
}

}  // namespace

int TkboCustomPrinter::BinIndex(int id) const { return IndexOfId(Bins, id, IdAt); }
int TkboCustomPrinter::PaperIndex(int id) const { return IndexOfId(Papers, id, IdAt); }

int TkboCustomPrinter::BinNameToNumber(const QString& name) const {
  // IndexOf's -1 for a missing name is raised to 0, the constructor's kboAutoBin entry.
  return IdAt(Bins, std::max(Bins.IndexOf(name), 0));
}

int TkboCustomPrinter::PaperNameToNumber(const QString& name) const {
  return IdAt(Papers, std::max(Papers.IndexOf(name), 0));
}

// --- TkboVirtualPrinter ---

void TkboVirtualPrinter::Init() {
  // A second run would append the papers again.
  if (Initialized) return;
  DPI = TPoint(600, 600);
  Canvas->UpdateFont();
  DefPaper = kboDefaultPaper;
  DefOrientation = poPortrait;
  DefPaperWidth = 210;
  DefPaperHeight = 297;
  for (const TkboPaperInfo& paper : kboPaperSizes()) AddId(Papers, kboPaperSizeName(paper.Id), paper.Id);
  Bin = -1;
  Duplex = -1;
  Initialized = true;
}

void TkboVirtualPrinter::SetViewParams(int paper, double width, double height,
                                       TPrinterOrientation orientation) {
  if (paper != kboCustomPaper) {
    double w, h;
    // A known paper overrides the size passed in: A4 gives 210 x 297 upright and 297 x 210 in
    // landscape. An id without dimensions becomes the custom paper and keeps the caller's size.
    if (kboGetPaperDimensions(paper, w, h)) {
      const bool landscape = kboLandscapeLike(orientation);
      width = landscape ? h : w;
      height = landscape ? w : h;
    } else {
      paper = kboCustomPaper;
    }
  }
  Orientation = orientation;
  Paper = paper;
  PaperWidth = width;
  PaperHeight = height;
  LeftMargin = TopMargin = RightMargin = BottomMargin = 5;
}

void TkboVirtualPrinter::SetPrintParams(int paper, double width, double height,
                                        TPrinterOrientation orientation, int bin, int duplex, int copies) {
  SetViewParams(paper, width, height, orientation);
  Bin = bin;
}
