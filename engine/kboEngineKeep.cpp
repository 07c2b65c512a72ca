// Keep-together blocks: the bands output since a block opened are cut from
// the page when a break comes, and pasted whole at the top of the next column
// or page, with the outline entries and anchors they made. Also the list of
// data and group headers repeated on each new page and column.
#include <cmath>

#include "engine/kboEngine.h"
#include "model/report/kboBandKinds.h"
#include "pages/prepared/kboPreviewPages.h"

void TkboEngine::StartKeep(TkboBand* band, int position) {
  if (FKeeping || FRunStart) return;
  FKeepCurY = CurY();
  FKeeping = true;
  FKeepBand = band;
  FKeepPosition = position == 0 ? Pages().GetCurPosition() : position;
  FKeepOutline = Pages().Outline()->LastItem();
  FKeepAnchor = Pages().GetAnchorCurPosition();
  FAggregates.StartKeep();
}

void TkboEngine::EndKeep(TkboBand* band) {
  // A block whose band went is ended by the next band that ends one.
  if (FKeepBand.Is(band) || (FKeeping && !FKeepBand)) CloseKeep();
}

void TkboEngine::CloseKeep() {
  FKeepCurY = 0;
  FKeeping = false;
  FKeepBand.reset();
  FAggregates.EndKeep();
  FKeepingHeader = false;
}

void TkboEngine::CutKeptBlock() {
  // A footer's values go with the block and are added again after it.
  if (TkboBand* band = FKeepBand.get(); band && FPrint.InFooter) FAggregates.Rollback(band);
  Pages().CutObjects(FKeepPosition);
}

void TkboEngine::PasteKeptBlock(double x) {
  FAggregates.EndKeep();
  Pages().PasteObjects(x, CurY());
  // Whole pixels, halves to even, as the outline and anchors store them.
  const int top = int(std::nearbyint(CurY()));
  Pages().Outline()->ShiftItems(FKeepOutline, top);
  Pages().ShiftAnchors(FKeepAnchor, top);
  if (TkboBand* band = FKeepBand.get(); band && FPrint.InFooter) FAggregates.AddValue(band, 0);
}

bool TkboEngine::RepeatsOnNewPage(const TkboBand* band) {
  const auto* header = kbo::As<const TkboHeader>(band);
  const auto* groupHeader = kbo::As<const TkboGroupHeader>(band);
  return (header && header->ReprintOnNewPage) || (groupHeader && groupHeader->ReprintOnNewPage);
}

void TkboEngine::AddHeader(TkboBand* band) {
  if (RepeatsOnNewPage(band)) FHeaderList.Add(band, FBaseX, FKeeping && !kbo::As<TkboHeader>(band));
}

void TkboEngine::RemoveHeader(TkboBand* band) {
  if (band) FHeaderList.Remove(band);
}
