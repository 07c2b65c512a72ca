// Fields dropped with captions: the captions go into the header band above
// the fields' band, and each band grows to hold what it received.
#include <algorithm>

#include "designer/workspace/kboReportWorkspaceModel.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"

TDesignerWorkspaceModel::TDropCaptionPlace TDesignerWorkspaceModel::FindDropCaptionPlace(double top) const {
  QList<TkboBand*> bands;
  for (TkboComponent* c : Objects())
    if (auto* band = kbo::As<TkboBand>(c); band && !band->Vertical()) bands << band;
  std::stable_sort(bands.begin(), bands.end(),
                   [](const TkboBand* a, const TkboBand* b) { return a->Top() < b->Top(); });
  TDropCaptionPlace place;
  qsizetype at = -1;
  for (qsizetype i = 0; i < bands.size(); ++i)
    if (top >= bands[i]->Top() && top < bands[i]->Top() + bands[i]->Height()) at = i;
  if (at < 0) return place;
  place.FieldBand = bands[at];
  // A data band's header is the header band right above it, as the engine
  // pairs them.
  if (kbo::As<TkboDataBand>(place.FieldBand) && at > 0 && kbo::As<TkboHeader>(bands[at - 1]))
    place.CaptionBand = bands[at - 1];
  if (!place.CaptionBand) {
    const auto header = std::find_if(bands.begin(), bands.end(),
                                     [](TkboBand* b) { return kbo::As<TkboPageHeader>(b) != nullptr; });
    if (header != bands.end()) place.CaptionBand = *header;
  }
  if (place.CaptionBand == place.FieldBand) place.CaptionBand = nullptr;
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
