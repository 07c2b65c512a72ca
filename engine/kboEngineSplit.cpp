// Bands split over columns and pages: a band taller than the space left
// prints in parts, one per column or page. Each part holds the views that
// fit in it, a text cut between its lines; the views further down move up
// for the next part, and a view cut short pushes those below it down.
#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/kboEngine.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboBand.h"
#include "model/report/kboReport.h"
#include "model/report/kboSubreport.h"
#include "pages/prepared/kboPreviewPages.h"
#include "platform/kernel/kboScopeGuard.h"

namespace {

constexpr double kTolerance = 0.0001;

// The views of a split band still to print, and those the current part has
// pushed down already (compared only, and cleared for each part).
struct TkboPendingViews {
  QList<TkboComponent*> Views;
  std::unordered_set<TkboComponent*> Shifted;

  // Every pending view below W that overlaps it horizontally moves down by
  // Amount, at most once per part.
  void ShiftBelow(TkboComponent* w, double amount) {
    for (TkboComponent* r : Views) {
      if (r == w || Shifted.count(r) || r->Top() < w->Top() + w->Height()) continue;
      if (r->Left() >= w->Left() + w->Width() - kTolerance ||
          w->Left() >= r->Left() + r->Width() - kTolerance)
        continue;
      r->SetTop(r->Top() + amount);
      Shifted.insert(r);
    }
  }
};

// The lowest bottom of the views; 0 for none.
double Bottom(const QList<TkboComponent*>& views) {
  double bottom = 0;
  for (TkboComponent* v : views) bottom = std::max(bottom, v->Top() + v->Height());
  return bottom;
}

}  // namespace

void TkboEngine::SplitBand(TkboBand* band) {
  TkboReport* report = Report();
  TkboPendingViews pending;
  // Each part shows only its own views; all are shown again at the end. The
  // fill memo is made anew for each part.
  QList<TkboComponent*> hidden;
  for (TkboComponent* c : band->Objects()) {
    if (c == static_cast<TkboComponent*>(band->FillMemo()) || !c->Visible()) continue;
    hidden << c;
    if (!kbo::As<TkboSubreport>(c)) pending.Views << c;
  }
  // The parts start new columns and pages, whose bands run scripts: the
  // views are held until the split is over.
  const auto held = kbo::HoldEach<TkboComponent>(hidden);
  for (TkboComponent* c : hidden) c->SetVisible(false);
  const kbo::ScopeGuard shown([&hidden] {
    for (TkboComponent* c : hidden) c->SetVisible(true);
  });
  for (TkboComponent* c : pending.Views)
    if (auto* s = kbo::As<TkboStretcheable>(c)) {
      s->InitPart();
      s->SetSplitHeight(s->Height());
    }
  const qsizetype count = pending.Views.size();
  bool cut = false;    // some text was printed in part
  bool fresh = false;  // the part starts a column or page of its own
  // Where a pending view starts on the next part.
  const auto nextTop = [&](TkboComponent* w, double space) {
    auto* s = kbo::As<TkboStretcheable>(w);
    if (!s) return w->Top() - space;
    // The band as a whole moves on: its texts keep their places.
    const double top = !cut && pending.Views.size() == count ? s->SavedTop() : w->Top() - space;
    return std::max(top, 0.0);
  };
  // Below zero the views would move down on every part.
  double space = std::max(FreeSpace(), 0.0);
  while (!pending.Views.isEmpty()) {
    pending.Shifted.clear();
    ProcessMessages();
    if (report->CancelRequested()) break;
    std::vector<std::pair<double, double>> before;
    for (TkboComponent* w : pending.Views) before.emplace_back(w->Top(), w->Height());
    QList<TkboComponent*> part;
    for (qsizetype i = 0; i < pending.Views.size();) {
      TkboComponent* w = pending.Views[i];
      auto* s = kbo::As<TkboStretcheable>(w);
      bool fits = w->Top() + w->Height() <= space;
      double leftover = 0;
      if (s) {
        s->SetSavedTop(w->Top());
        if (w->Top() < space) {
          w->SetHeight(space - w->Top());
          leftover = s->DrawPart();
        }
        fits = w->Top() + s->SplitHeight() <= space;
      }
      if (fits || (!s && w->Height() > GetPageHeight() - FooterHeight())) {
        // A view taller than any page prints whole where it is.
        if (s) w->SetHeight(s->SplitHeight());
        part << w;
        pending.Views.removeAt(i);
        continue;
      }
      if (s && w->Top() < space) {
        pending.ShiftBelow(w, leftover);
        if (std::abs(leftover - w->Height()) < kTolerance) {
          // Not even its first line fitted: the text moves on whole.
          w->SetTop(space);
          w->SetHeight(s->SplitHeight());
        } else {
          part << w;
          s->SetSplitHeight(s->SplitHeight() - w->Height() + leftover);
          cut = true;
        }
      } else if (!s && w->Top() < space) {
        pending.ShiftBelow(w, space - w->Top());
        w->SetTop(space);
      }
      ++i;
    }
    // A fresh column that takes nothing, while no view comes any closer to
    // its top, would be followed by the same one forever: the rest prints
    // as it is.
    bool closer = false;
    for (qsizetype i = 0; i < pending.Views.size(); ++i)
      closer = closer || nextTop(pending.Views[i], space) < before[size_t(i)].first - kTolerance;
    if (fresh && part.isEmpty() && !closer) {
      for (qsizetype i = 0; i < pending.Views.size(); ++i) {
        TkboComponent* w = pending.Views[i];
        w->SetTop(before[size_t(i)].first);
        w->SetHeight(before[size_t(i)].second);
        if (auto* s = kbo::As<TkboStretcheable>(w)) {
          w->SetHeight(s->SplitHeight());
          s->DrawPart();
        }
      }
      part = std::exchange(pending.Views, {});
    }

    band->SetHeight(Bottom(part));
    if (pending.Views.isEmpty())
      for (TkboComponent* w : part) {
        auto* view = kbo::As<TkboView>(w);
        if (view && view->Align() == baBottom) w->SetTop(band->Height() - w->Height());
        if (auto* s = kbo::As<TkboStretcheable>(w); s && s->StretchMode() == smMaxHeight)
          w->SetHeight(band->Height() - w->Top());
      }
    band->SetLeft(CurX());
    band->SetTop(CurY());
    band->CreateFillMemo();
    for (TkboComponent* w : part) w->SetVisible(true);
    Pages().AddObject(band);
    for (TkboComponent* w : part) w->SetVisible(false);
    SetCurY(CurY() + band->Height());
    FPrint.CurBand = band;
    if (pending.Views.isEmpty()) break;
    NewColumn();
    fresh = true;
    for (TkboComponent* w : pending.Views) {
      w->SetTop(nextTop(w, space));
      if (auto* s = kbo::As<TkboStretcheable>(w)) w->SetHeight(s->SplitHeight());
    }
    space = std::max(FreeSpace(), 0.0);
  }
}
