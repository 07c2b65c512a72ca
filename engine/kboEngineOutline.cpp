// The outline items of data bands and group headers: each printed record or
// group with an outline text adds an item, and the items of its details or
// inner groups go under it.
#include <cmath>

#include "engine/kboEngine.h"
#include "model/report/kboBand.h"
#include "model/report/kboReport.h"
#include "pages/prepared/kboPreviewPages.h"

void TkboEngine::AddBandOutline(TkboBand* band) {
  if (band->OutlineText().isEmpty()) return;
  TkboReport* report = Report();
  report->SetCurrentObjectName(band->Name());
  const double height = band->Stretched() ? band->OutputHeight : band->Height();
  // An invisible band adds no item, and so opens no level.
  if (!band->Visible()) return;
  const int top = int(std::nearbyint(CurY() - height));
  Pages().Outline()->AddItem(report->Calc(band->OutlineText()).AsString(), top);
  FOutlined.insert(band);
}

void TkboEngine::OutlineLevelUp(TkboBand* band) {
  if (FOutlined.remove(band)) Pages().Outline()->LevelUp();
}
