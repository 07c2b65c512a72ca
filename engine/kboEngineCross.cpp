// Vertical and cross bands. Vertical bands lay their records out left to
// right across a horizontal band: the views of the horizontal band that lie
// over a vertical band move into it for the run, and every vertical record
// printed adds copies of them to the horizontal band (the cross band), one
// column further right. A cross band wider than the page prints once per
// horizontal page, each time with the copies that belong there.
#include "engine/kboEngine.h"
#include "model/data/kboDataSet.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "pages/prepared/kboPreviewPages.h"
#include "platform/kernel/kboScopeGuard.h"

namespace {

// The objects of the list still Band's children: a script may have freed
// one meanwhile, or given it another parent.
QList<TkboComponent*> ChildrenOf(const TkboBand* band, const QList<TkboComponent*>& objects) {
  QList<TkboComponent*> children;
  for (TkboComponent* c : objects)
    if (!c->IsDestroying() && c->Parent() == band) children << c;
  return children;
}

// Views lying on a vertical band's edge still belong to it.
constexpr double kboCrossTolerance = 0.0001;

bool LiesOver(const TkboView* view, const TkboBand* vertical) {
  return view->Left() >= vertical->Left() - kboCrossTolerance &&
         view->Left() + view->Width() <= vertical->Left() + vertical->Width() + kboCrossTolerance;
}

}  // namespace

bool TkboEngine::IsCrossCopy(const TkboBand* band, qsizetype index) const {
  return band->HasCrossObjects && band->OwnCount >= 0 && index >= band->OwnCount;
}

void TkboEngine::TakeCrossObjects(TkboBand* band, const QList<TkboBand*>& verticals) {
  if (verticals.isEmpty()) return;
  const QList<TkboComponent*> objects = band->Objects();
  // Each view moved out shifts those after it one place to the front.
  qsizetype moved = 0;
  for (qsizetype i = 0; i < objects.size(); ++i) {
    auto* view = kbo::As<TkboView>(objects[i]);
    if (!view || objects[i] == band->FillMemo()) continue;
    for (TkboBand* vertical : verticals) {
      if (!LiesOver(view, vertical)) continue;
      FMovedViews.append({view, band, i - moved++, view->Left()});
      view->SetParent(vertical);
      view->HomeBand = band;
      view->SetLeft(view->Left() - vertical->Left());
      band->HasCrossObjects = true;
      break;
    }
  }
}

void TkboEngine::RestoreCrossObjects() {
  // Last moved first, so that each goes back to the index it left.
  for (qsizetype i = FMovedViews.size() - 1; i >= 0; --i) {
    const TkboMovedView& moved = FMovedViews[i];
    // A view freed in the run, or whose band was, stays where it went.
    if (moved.View->IsDestroying() || moved.Home->IsDestroying()) continue;
    moved.View->SetParent(moved.Home);
    moved.Home->MoveChild(moved.View, moved.Index);
    moved.View->SetLeft(moved.Left);
    moved.View->HomeBand = nullptr;
  }
  FMovedViews.clear();
  for (const auto& [band, left] : std::as_const(FVerticalLefts))
    if (!band->IsDestroying()) band->SetLeft(left);
  FVerticalLefts.clear();
}

void TkboEngine::PrepareCrossBand(TkboBand* band) {
  FPrint.CrossBand = band;
  // Made before the own children are counted: the copies follow it.
  band->CreateFillMemo();
  band->OwnCount = int(band->Objects().size());
  FVHeaderList.clear();
  FPrint.CrossBounds = {0};
  SetCurVColumn(0);
  const int savedPage = Pages().CurPage();
  const kbo::ScopeGuard back([this, savedPage] { Pages().SetCurPage(savedPage); });
  RunVerticalBands(FCurPage->VMasterBands());
  FPrint.CrossBounds << band->Objects().size();
}

void TkboEngine::NextCrossPage() {
  if (Pages().CurPage() + 1 < Pages().Count()) {
    Pages().SetCurPage(Pages().CurPage() + 1);
  } else {
    CheckPageLimit();
    Pages().AddPage(FCurPage);
  }
  SetCurX(0);
  FPrint.CrossBounds << FPrint.CrossBand->Objects().size();
  FPrint.ReprintingVHeaders = true;
  const kbo::ScopeGuard reprinted([this] { FPrint.ReprintingVHeaders = false; });
  for (const auto& header : kbo::HoldEach<TkboBand>(FVHeaderList)) ShowBand(header.get());
}

void TkboEngine::GrowPageWidth(double by) {
  // As wide as the page limit's pages side by side, and no wider: columns
  // without end would otherwise take memory without end.
  const int limit = Report()->EngineOptions()->MaxPages();
  if (PageWidth() + by > MarginWidth() * limit)
    throw EkboEngineError(
        QStringLiteral("The report was stopped at a page %1 pages wide, the widest a page may be")
            .arg(limit));
  SetPageWidth(PageWidth() + by);
}

void TkboEngine::OutputVerticalBand(TkboBand* band) {
  // Outside a cross band there is nothing to print the band across; a cross
  // band freed by an event takes no more copies.
  if (!FPrint.CrossBand || FPrint.CrossBand->IsDestroying()) return;
  TkboReport* report = Report();
  auto* dataBand = kbo::As<TkboDataBand>(band);
  const bool footer = kbo::As<TkboFooter>(band) || kbo::As<TkboGroupFooter>(band);
  if (dataBand) SetCurVColumn(CurVColumn() + 1);
  FPrint.CurBand = footer ? band : FPrint.CrossBand;
  report->SetCurrentObjectName(band->Name());
  TPrintSaved bandSaved(*this, band);
  report->DoBeforePrint(band);
  if (band->IsDestroying() || FPrint.CrossBand->IsDestroying()) return;
  if (band->Visible()) {
    if (CurX() + band->Width() > PageWidth()) {
      if (FCurPage->EndlessWidth)
        GrowPageWidth(band->Width());
      else if (!FPrint.ReprintingVHeaders)
        NextCrossPage();
    }
    // The script may add or free objects of the band while it prints.
    for (const auto& c : kbo::HoldEach<TkboComponent>(band->Objects())) {
      auto* view = kbo::As<TkboView>(c.get());
      if (!view || view->HomeBand != FPrint.CrossBand || view->IsDestroying()) continue;
      report->SetCurrentObjectName(view->Name());
      TPrintSaved viewSaved(*this, view);
      report->DoBeforePrint(view);
      if (view->IsDestroying() || FPrint.CrossBand->IsDestroying()) continue;
      view->GetData();
      report->DoNotifyEvent(view, view->OnAfterData);
      // Made without a parent, so that its name (the view's) is not refused
      // as a duplicate; stored as the view it copies.
      kbo::Owned<TkboComponent> copy(kbo::As<TkboComponent>(view->ClassType().Create(nullptr)));
      copy->Assign(view);
      copy->SetCounterpart(view->Counterpart());
      copy->SetDictionaryKey(view->DictionaryKey());
      copy->SetLeft(copy->Left() + CurX());
      copy.release()->SetParent(FPrint.CrossBand);
      viewSaved.Restore();
    }
    SetCurX(CurX() + band->Width());
  }
  report->DoAfterPrint(band);
  bandSaved.Restore();
  if (dataBand)
    FAggregates.AddValue(FPrint.CrossBand, CurVColumn());
  else if (footer)
    FAggregates.ResetBand(band);
}

void TkboEngine::OutputCrossBand(TkboBand* band, double savedX) {
  // The band's objects before its horizontal pages. The events of the bands
  // printed between them may free some, give some another parent or the
  // band new ones, or free the band: each page lists those of its part
  // still the band's, and the band's own list comes back before any event.
  const QList<TkboComponent*> all = band->Objects();
  const QList<qsizetype> bounds = FPrint.CrossBounds;
  const int savedPage = Pages().CurPage();
  const double savedY = CurY();
  // The horizontal pages follow the current one.
  Pages().SetAddPageAction(apWriteOver);
  const kbo::ScopeGuard back([&] {
    Pages().SetCurPage(savedPage);
    SetCurY(savedY);
    SetCurX(savedX);
    Pages().SetAddPageAction(apAdd);
  });
  const qsizetype segments = bounds.size() - 1;
  for (qsizetype j = 0; j < segments && !band->IsDestroying(); ++j) {
    {
      const QList<TkboComponent*> own = band->Objects();
      const kbo::ScopeGuard relisted([band, &own] { band->ListChildren(own); });
      band->ListChildren(ChildrenOf(band, all.mid(bounds[j], bounds[j + 1] - bounds[j])));
      Pages().AddObject(band);
    }
    if (j + 1 < segments) {
      FPrint.CrossPaging = true;
      const kbo::ScopeGuard paged([this] { FPrint.CrossPaging = false; });
      NewPage();
    } else if (segments > 1) {
      // A band that fits on its page leaves the page open: ending it would
      // print the column footer under every such band.
      EndPage();
    }
  }
}

void TkboEngine::RunVerticalBands(QList<TkboBand*> bands) {
  ProcessMessages();
  TkboReport* report = Report();
  if (report->Terminated()) return;
  for (TkboBand* b : bands) {
    auto* band = static_cast<TkboDataBand*>(b);
    // A band freed meanwhile prints no more.
    if (band->IsDestroying()) continue;
    TkboRunHold held;
    TkboDataSet* dataSet = held.Keep(band->DataSet());
    if (!dataSet) continue;
    const TShownBands shown = GroupVisibility(band);
    const kbo::ScopeGuard restore([&shown] { RestoreVisibility(shown); });
    dataSet->First();
    band->LineN = band->LineThrough = 1;
    band->SetCurColumn(1);
    SetCurLine(band->LineN);
    SetCurLineThrough(band->LineThrough);
    ResetMemoValues(band);
    bool printed = false;
    while (!dataSet->Eof() && !band->IsDestroying()) {
      ProcessMessages();
      if (!printed) {
        ShowBand(band->Header);
        AddVHeader(band->Header);
      }
      if (band->Group) {
        if (!printed)
          ShowGroupHeaders(band, band->Group, 0, true);
        else
          CheckGroups(band, dataSet, band->Group, 0, 0);
      }
      SetCurLine(band->LineN);
      SetCurLineThrough(band->LineThrough);
      ShowBand(band);
      printed = true;
      ++band->LineN;
      ++band->LineThrough;
      RunVerticalBands(band->SubBands());
      if (band->FooterAfterEach) ShowBand(band->Footer);
      dataSet->Next();
      if ((band->RowCount() != 0 && band->LineN > band->RowCount()) || report->CancelRequested()) break;
    }
    // An empty run opened no group and showed no header.
    if (printed) {
      if (band->Group) ShowGroupFooters(band->Group, 0, band);
      RemoveVHeader(band->Header);
      if (!band->FooterAfterEach) ShowBand(band->Footer);
    }
    if (report->Terminated()) return;
  }
}

void TkboEngine::AddVHeader(TkboBand* band) {
  if (RepeatsOnNewPage(band)) FVHeaderList << band;
}

void TkboEngine::RemoveVHeader(TkboBand* band) {
  if (band) FVHeaderList.removeOne(band);
}
