// Subreports: the data bands of an embedded page printed inside a band of
// their parent, side by side from the band's place on, or collected into the
// parent band itself (PrintOnParent). A page may not lead back to itself
// through its subreports.
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/kboEngine.h"
#include "model/objects/kboStretcheable.h"
#include "model/report/kboBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/report/kboSubreport.h"
#include "pages/prepared/kboPreviewPages.h"
#include "platform/kernel/kboScopeGuard.h"

namespace {

constexpr int kboMaxSubreportDepth = 64;

// The visible subreports of the band that print on it (OnParent) or beside
// it.
QList<TkboSubreport*> Subreports(const TkboBand* band, bool onParent) {
  QList<TkboSubreport*> list;
  for (TkboComponent* c : band->Objects())
    if (auto* s = kbo::As<TkboSubreport>(c); s && s->Visible() && s->PrintOnParent == onParent) list << s;
  return list;
}

// The report page a subreport embeds; null for none.
TkboReportPage* EmbeddedPage(const TkboSubreport* subreport) {
  return kbo::As<TkboReportPage>(subreport->Page());
}

}  // namespace

void TkboEngine::ShowSubreports(TkboBand* band) {
  const QList<TkboSubreport*> subreports = Subreports(band, false);
  if (subreports.isEmpty()) return;
  // A title prints with the page's headers; the lists of its subreports are
  // no headers printed again, and each of their records goes on the page.
  const bool reprinting = std::exchange(FPrint.ReprintingHeaders, false);
  const kbo::ScopeGuard reprinted([this, reprinting] { FPrint.ReprintingHeaders = reprinting; });
  const int savedPage = Pages().CurPage(), savedColumn = CurColumn();
  const double savedX = CurX(), savedY = CurY(), savedBaseX = FBaseX;
  // The furthest point reached: page, then column, then height.
  std::tuple<int, int, double> furthest{savedPage, savedColumn, savedY};
  for (TkboSubreport* s : subreports) {
    // One freed by the events of another prints no more.
    if (s->IsDestroying()) continue;
    // Each starts where the band printed; later ones write onto the pages
    // the earlier ones added.
    Pages().SetCurPage(savedPage);
    FBaseX = savedBaseX + s->Left();
    SetCurColumn(savedColumn);
    SetCurX(savedX + s->Left());
    SetCurY(savedY - band->OutputHeight + s->Top());
    RunSubreportPage(s);
    furthest = std::max(furthest, std::tuple<int, int, double>{Pages().CurPage(), CurColumn(), CurY()});
  }
  const auto [page, column, y] = furthest;
  Pages().SetCurPage(page);
  SetCurColumn(column);
  SetCurX(savedBaseX + (column > 1 ? ColumnX(column) : 0));
  SetCurY(y);
  FBaseX = savedBaseX;
}

void TkboEngine::PrintSubreportsOnParent(TkboBand* band) {
  // Nested ones print into the container of the outermost call.
  if (FOutputContainer) return;
  band->OwnCount = int(band->Objects().size());
  kbo::Owned<TkboNullBand> container(kbo::Create<TkboNullBand>(nullptr));
  FOutputContainer = container.get();
  const kbo::ScopeGuard collected([this] { FOutputContainer = nullptr; });
  {
    const double savedX = CurX(), savedY = CurY(), savedBaseX = FBaseX;
    const kbo::ScopeGuard restore([this, savedX, savedY, savedBaseX] {
      SetCurX(savedX);
      SetCurY(savedY);
      FBaseX = savedBaseX;
    });
    for (TkboSubreport* s : Subreports(band, true)) {
      if (s->IsDestroying()) continue;
      FBaseX = savedBaseX + s->Left();
      SetCurX(s->Left());
      SetCurY(s->Top());
      const bool inFooter = FPrint.InFooter;
      const kbo::ScopeGuard footer([this, inFooter] { FPrint.InFooter = inFooter; });
      RunSubreportPage(s);
    }
  }
  // The printed views become the band's own, where they were printed; the
  // band frees them after its print.
  struct TkboPlaced {
    TkboComponent* View;
    double Left, Top;
  };
  std::vector<TkboPlaced> placed;
  for (TkboComponent* c : container->AllObjects())
    if (kbo::As<TkboView>(c) && !kbo::As<TkboSubreport>(c)) placed.push_back({c, c->AbsLeft(), c->AbsTop()});
  for (const TkboPlaced& p : placed) {
    p.View->SetParent(band);
    p.View->SetLeft(p.Left);
    p.View->SetTop(p.Top);
    p.View->SetParentFont(false);
    if (auto* s = kbo::As<TkboStretcheable>(p.View)) s->SetStretchMode(smDontStretch);
  }
}

void TkboEngine::RunSubreportPage(TkboSubreport* subreport) {
  TkboReportPage* page = EmbeddedPage(subreport);
  if (!page) return;
  // A script may change a subreport's page after the checks of the run.
  if (page == FCurPage || FSubreportChain.contains(page))
    throw EkboEngineError(QStringLiteral("The subreport %1 prints the page %2, which holds it")
                              .arg(subreport->Name(), page->Name()));
  // Each level runs deep in the call stack.
  if (FSubreportChain.size() >= kboMaxSubreportDepth)
    throw EkboEngineError(
        QStringLiteral("Subreports are nested more than %1 levels deep").arg(kboMaxSubreportDepth));
  FSubreportChain << page;
  const kbo::ScopeGuard done([this] { FSubreportChain.removeLast(); });
  // Another report's page keeps what its own runs connected, bands a script
  // may have freed since among them: it is connected anew, without the cross
  // bands only the report's own pages lay out.
  if (page->Report() != Report()) PreparePageBands(page, false, false);
  // Printed by a subreport, the page is one, marked so or not.
  RunPage(page, true);
}

void TkboEngine::CheckSubreportRings(TkboReportPage* page) {
  // Depth first, each page once: a page met again while its own subreports
  // are being followed closes a ring. The path is kept on a list, not on the
  // call stack, so that a long chain cannot exhaust it.
  struct TkboStep {
    TkboReportPage* Page;
    QList<TkboSubreport*> Subreports;
    qsizetype Next;
  };
  const auto step = [](TkboReportPage* p) {
    QList<TkboSubreport*> subreports;
    for (TkboComponent* c : p->AllObjects())
      if (auto* s = kbo::As<TkboSubreport>(c); s && EmbeddedPage(s)) subreports << s;
    return TkboStep{p, subreports, 0};
  };
  std::map<TkboReportPage*, bool> open;  // false once all its subreports were followed
  std::vector<TkboStep> path{step(page)};
  open[page] = true;
  while (!path.empty()) {
    TkboStep& top = path.back();
    if (top.Next == top.Subreports.size()) {
      open[top.Page] = false;
      path.pop_back();
      continue;
    }
    TkboSubreport* s = top.Subreports[top.Next++];
    TkboReportPage* embedded = EmbeddedPage(s);
    const auto it = open.find(embedded);
    if (it == open.end()) {
      open[embedded] = true;
      path.push_back(step(embedded));
    } else if (it->second) {
      Report()->Errors().Add(QStringLiteral("The subreport %1 prints the page %2, which holds it")
                                 .arg(s->Name(), embedded->Name()));
    }
  }
}
