// Fields dropped with captions: a data band's captions go into its header
// band, another band's beside their fields; each band grows to hold what it
// received.
#include <algorithm>

#include "designer/workspace/kboReportWorkspaceModel.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"

TDesignerWorkspaceModel::TDropCaptionPlace TDesignerWorkspaceModel::FindDropCaptionPlace(double left,
                                                                                         double top) const {
  TDropCaptionPlace place;
  place.FieldBand = BandUnder(left, top);
  // Only a data band's captions belong to a header: its records repeat.
  if (!kbo::As<TkboDataBand>(place.FieldBand)) return place;
  QList<TkboBand*> bands;
  for (TkboComponent* c : Objects())
    if (auto* band = kbo::As<TkboBand>(c); band && !band->Vertical()) bands << band;
  std::stable_sort(bands.begin(), bands.end(),
                   [](const TkboBand* a, const TkboBand* b) { return a->Top() < b->Top(); });
  // A data band's header is the header band right above it, as the engine
  // pairs them; else the page header.
  const qsizetype at = bands.indexOf(place.FieldBand);
  if (at > 0 && kbo::As<TkboHeader>(bands[at - 1])) {
    place.CaptionBand = bands[at - 1];
  } else {
    const auto header = std::find_if(bands.begin(), bands.end(),
                                     [](TkboBand* b) { return kbo::As<TkboPageHeader>(b) != nullptr; });
    if (header != bands.end()) place.CaptionBand = *header;
  }
  return place;
}

void TDesignerWorkspaceModel::PlaceDropped(TkboComponent* obj, TkboBand* band, double left, double top,
                                           double width, double height) {
  if (band) {
    obj->SetParent(band);
    left -= band->Left();
    top -= band->Top();
  }
  obj->SetBounds(kboRound8(left), kboRound8(top), kboRound8(width), kboRound8(height));
  if (band) FitBandToObjects(band);
}
