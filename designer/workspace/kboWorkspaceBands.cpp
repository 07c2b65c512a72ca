// Band arrangement on the workspace model: the fixed order of the bands,
// their stacking under the caption strips, the re-attaching of views to the
// band under them, the placing of dialog controls into container controls,
// and a band grown to its children.
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "designer/workspace/kboWorkspaceModel.h"
#include "model/data/kboDialogComponent.h"
#include "model/objects/kboView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboPage.h"
#include "platform/graphics/kboUnits.h"
#include "platform/kernel/kboScopeGuard.h"

namespace {

enum class TBandGroup { Top, Middle, Bottom };

TBandGroup GroupOf(TkboBand* band) {
  if (kbo::As<TkboPageHeader>(band) || kbo::As<TkboReportTitle>(band) || kbo::As<TkboColumnHeader>(band))
    return TBandGroup::Top;
  if (kbo::As<TkboPageFooter>(band) || kbo::As<TkboReportSummary>(band) || kbo::As<TkboColumnFooter>(band))
    return TBandGroup::Bottom;
  return TBandGroup::Middle;
}

// The frame bands of the page have fixed places; the others keep the order
// of their tops. Compared as numbers: tops of any size or sign order rightly.
double SortKey(TkboBand* band, bool titleBeforeHeader) {
  if (kbo::As<TkboPageHeader>(band)) return titleBeforeHeader ? 0.01 : 0;
  if (kbo::As<TkboReportTitle>(band)) return titleBeforeHeader ? 0 : 0.01;
  if (kbo::As<TkboColumnHeader>(band)) return 0.02;
  if (kbo::As<TkboColumnFooter>(band)) return 99999;
  if (kbo::As<TkboReportSummary>(band)) return 100000;
  if (kbo::As<TkboPageFooter>(band)) return 100001;
  return std::isnan(band->Top()) ? 0 : band->Top();
}

// The extra space between the page's top group and the bands after it, and
// before its bottom group.
double GroupGap(TkboGridType type) {
  switch (type) {
    case gt1pt:
      return 40;
    case gt1cm:
      return 10 * kboMillimetre;
    case gt1in:
      return kb1in * 0.4;
    case gtChar:
      return 17;
    case gtDialog:
    case gtNone:
      break;
  }
  return 0;
}

// The bands of Band's Child chain. A file can carry a chain that loops
// back (the setter refuses only a band made its own child directly): the
// walk stops at a band already seen.
QList<TkboBand*> ChildChain(TkboBand* band) {
  QList<TkboBand*> chain;
  QSet<TkboBand*> seen{band};
  for (TkboBand* c = band->Child(); c && !seen.contains(c); c = c->Child()) {
    seen.insert(c);
    chain << c;
  }
  return chain;
}

// Restrictions never block the arrangement: they are lifted while the
// position is rewritten and restored afterwards.
template <class F>
void Unrestricted(TkboComponent* c, F change) {
  const TkboRestrictions saved = c->Restrictions();
  c->SetRestrictions({});
  const auto restore = kbo::ScopeGuard([&] { c->SetRestrictions(saved); });
  change();
}

// The band numbers of the kinds printed in every column of a page.
constexpr int FirstColumnBand = 4, LastColumnBand = 16;

}  // namespace

void kboHoldBandInPlace(TkboBand* band) {
  if (band->Vertical()) {
    band->SetTop(0);
    return;
  }
  band->SetLeft(0);
  auto* page = kbo::As<TkboReportPage>(band->Parent());
  const int number = band->GetBandNumber();
  if (page && page->Columns() >= 2 && number >= FirstColumnBand && number <= LastColumnBand)
    band->SetWidth(kboMillimetre * page->ColumnWidth);
}

void TkboWorkspaceModel::AdjustBands(bool stick) {
  // A band moved out of the place its kind fixes goes back before anything
  // is laid out against it.
  for (TkboComponent* c : FObjects)
    if (auto* band = kbo::As<TkboBand>(c); band && band->Parent() == FPage) kboHoldBandInPlace(band);
  if (!FFreeBands) StackBands(SortedBands());
  const QList<TkboComponent*> objects = FObjects.Live();
  for (qsizetype i = 0; i < objects.size(); ++i) {
    if (auto* band = kbo::As<TkboBand>(objects.at(i))) {
      if (!band->Vertical()) ReparentBand(band, stick);
    } else if (kbo::As<TkboDialogControl>(objects.at(i))) {
      PlaceDialogControl(objects, i);
    }
  }
  // Views are drawn over the bands and hit before them.
  QList<TkboComponent*> drawn = FObjects.Live();
  std::stable_partition(drawn.begin(), drawn.end(),
                        [](TkboComponent* c) { return kbo::As<TkboBand>(c) != nullptr; });
  FObjects = drawn;
}

// The horizontal bands in stacking order: by key, a band added later before
// earlier ones of the same key, then each band's child chain right after it.
QList<TkboBand*> TkboWorkspaceModel::SortedBands() const {
  auto* page = kbo::As<TkboReportPage>(FPage);
  const bool titleBeforeHeader = page && page->TitleBeforeHeader;
  QList<TkboBand*> bands;
  for (TkboComponent* c : FObjects)
    if (auto* band = kbo::As<TkboBand>(c); band && !band->Vertical()) bands.prepend(band);
  std::stable_sort(bands.begin(), bands.end(), [&](TkboBand* a, TkboBand* b) {
    return SortKey(a, titleBeforeHeader) < SortKey(b, titleBeforeHeader);
  });
  for (qsizetype i = 0; i < bands.size(); ++i) {
    TkboBand* child = bands.at(i)->Child();
    const qsizetype at = bands.indexOf(child);
    if (at < 0 || at == i) continue;
    TkboBand* head = bands.at(i);
    bands.removeAt(at);
    bands.insert(bands.indexOf(head) + 1, child);
  }
  return bands;
}

// Each band under its caption strip, one BandsGap below the band before it,
// on the grid, with the group gap where the page's top group ends and its
// bottom group begins. A grid step that is no length means no rounding.
void TkboWorkspaceModel::StackBands(const QList<TkboBand*>& bands) {
  QHash<TkboBand*, TBandGroup> groups;
  for (TkboBand* band : bands) {
    if (!groups.contains(band)) groups.insert(band, GroupOf(band));
    for (TkboBand* c : ChildChain(band))
      if (bands.contains(c)) groups.insert(c, groups.value(band));
  }
  const double gap = GroupGap(FGridType);
  TkboBand* previous = nullptr;
  for (TkboBand* band : bands) {
    if (!previous) {
      band->SetTop(kboRound8(FBandCaptionHeight));
    } else {
      const TBandGroup p = groups.value(previous), g = groups.value(band);
      const bool groupEnds = (p == TBandGroup::Top && g != TBandGroup::Top) ||
                             (g == TBandGroup::Bottom && p != TBandGroup::Bottom);
      double top = previous->Top() + previous->Height() + FBandCaptionHeight + FBandsGap;
      if (FGridY > 0) top = std::nearbyint(top / FGridY) * FGridY;
      band->SetTop(kboRound8(top + (groupEnds ? gap : 0)));
    }
    previous = band;
  }
}

// Every child of the band goes to the page with its absolute top; with Stick
// every view whose absolute top lies in the band's range (its bottom edge
// included) and whose left lies in the band, or left of the page, comes
// back into it. A view is tried against every band, so it ends in the last
// one that holds it.
void TkboWorkspaceModel::ReparentBand(TkboBand* band, bool stick) {
  TkboComponent* page = band->Parent();
  if (!page) return;
  const QList<TkboComponent*> children = band->Objects();
  for (TkboComponent* c : children) {
    Unrestricted(c, [c] { c->SetTop(c->AbsTop()); });
    c->SetParent(page);
  }
  if (!stick) return;
  constexpr double e = 0.0001;
  const double top = band->Top(), bottom = band->Top() + band->Height();
  const double left = band->Left(), right = band->Left() + band->Width();
  for (TkboComponent* c : FObjects) {
    if (!kbo::As<TkboView>(c)) continue;
    const double t = c->AbsTop(), l = c->Left();
    if (t < top - e || t >= bottom + e || !((l > left - e && l < right - e) || l < 0)) continue;
    Unrestricted(c, [&] { c->SetTop(t - top); });
    c->SetParent(band);
  }
}

// The band whose range (its top edge to its bottom edge, as ReparentBand
// counts it) holds the point, else the one whose caption strip does; among
// overlapping bands the last in Objects, as ReparentBand would choose.
TkboBand* TkboWorkspaceModel::BandUnder(double left, double top) const {
  constexpr double e = 0.0001;
  const QList<TkboComponent*> objects = FObjects.Live();
  for (const double strip : {0.0, FBandCaptionHeight})
    for (qsizetype i = objects.size() - 1; i >= 0; --i) {
      auto* band = kbo::As<TkboBand>(objects.at(i));
      if (!band || band->Vertical() || band->Parent() != FPage) continue;
      const double l = band->Left(), t = band->Top();
      if (top >= t - strip - e && top < t + band->Height() + e &&
          ((left > l - e && left < l + band->Width() - e) || left < 0))
        return band;
    }
  return nullptr;
}

void TkboWorkspaceModel::PutIntoBands(const QList<TkboComponent*>& objects) {
  if (!kbo::As<TkboReportPage>(FPage)) return;
  for (TkboComponent* c : objects) {
    if (!kbo::As<TkboView>(c) || c->Parent() != FPage) continue;
    TkboBand* band = BandUnder(c->Left(), c->Top());
    if (!band) continue;
    Unrestricted(c, [&] { c->SetTop(std::max(c->Top(), band->Top()) - band->Top()); });
    c->SetParent(band);
    GrowBandsTo({c});
  }
}

bool TkboWorkspaceModel::GrowBandsTo(const QList<TkboComponent*>& objects) {
  bool grown = false;
  for (TkboComponent* c : objects) {
    auto* band = kbo::As<TkboBand>(c->Parent());
    auto* view = kbo::As<TkboView>(c);
    // Views aligned to the band's bottom or to all of it follow its size.
    if (!band || band->Vertical() || !view || view->Align() == baBottom || view->Align() == baClient)
      continue;
    const double bottom = kboRound8(c->Top() + std::max(c->Height(), 0.0));
    if (bottom <= band->Height()) continue;
    band->SetHeight(bottom);
    grown = true;
  }
  return grown;
}

// A dialog control goes into the nearest container control before it in
// Objects that holds its top-left corner, keeping its place on the screen;
// one that lies in none goes back to the page.
void TkboWorkspaceModel::PlaceDialogControl(const QList<TkboComponent*>& objects, qsizetype index) {
  auto* d = static_cast<TkboDialogControl*>(objects.at(index));
  const double left = d->AbsLeft(), top = d->AbsTop();
  for (qsizetype k = index - 1; k >= 0; --k) {
    auto* q = kbo::As<TkboDialogControl>(objects.at(k));
    if (!q || q == d || !q->Control() || !q->AcceptChild(d)) continue;
    const double ql = q->AbsLeft(), qt = q->AbsTop();
    if (ql <= left && left < ql + q->Width() && qt <= top && top < qt + q->Height()) {
      Unrestricted(d, [&] {
        d->SetTop(top - qt);
        d->SetLeft(left - ql);
      });
      d->SetParent(q);
      return;
    }
  }
  if (!FPage || d->Parent() == FPage) return;
  Unrestricted(d, [&] {
    d->SetTop(top);
    d->SetLeft(left);
  });
  d->SetParent(FPage);
  Call(BringToFront);
}

void TkboWorkspaceModel::FitBandToObjects(TkboBand* band) {
  double top = 0, bottom = 0;
  for (TkboComponent* c : band->Objects()) {
    if (auto* view = kbo::As<TkboView>(c); view && (view->Align() == baBottom || view->Align() == baClient))
      continue;
    bottom = std::max(bottom, c->Top() + c->Height());
    top = std::min(top, c->Top());
  }
  if (bottom - top > band->Height()) band->SetHeight(bottom - top);
  if (top < 0)
    for (TkboComponent* c : band->Objects()) c->SetTop(c->Top() - top);
}
