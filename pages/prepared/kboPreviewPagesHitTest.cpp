// The preview's hit test: which view of a prepared page lies under the
// mouse, with the cursor, hints and status texts it brings and the report's
// mouse events; clicks follow hyperlinks (kboPreviewPagesHitTestLinks.cpp)
// and open or close drill-down groups.
#include <QPointer>

#include "model/bases/kboCustomEngine.h"
#include "model/bases/kboCustomPreview.h"
#include "model/objects/kboView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "pages/prepared/kboPreviewPages.h"
#include "platform/graphics/kboUnits.h"
#include "platform/kernel/kboHold.h"
#include "platform/ui/kboHints.h"
#include "platform/values/kboMath.h"

namespace {

// Hit rectangles take the left and top edges in, the right and bottom out.
bool IsUnderMouse(TkboComponent* obj, double scale, int offsetX, int offsetY, int x, int y) {
  const double left = obj->AbsLeft(), top = obj->AbsTop();
  return x >= Round(left * scale) + offsetX && x < Round((left + obj->Width()) * scale) + offsetX &&
         y >= Round(top * scale) + offsetY && y < Round((top + obj->Height()) * scale) + offsetY;
}

// How far down the hint goes when the preview shows its tab bar.
constexpr int kTabBarHeight = 22;

}  // namespace

// What one call of the hit test carries from step to step.
struct TkboPreviewPages::THitTest {
  int Index = 0;
  int X = 0, Y = 0;
  TMouseButton Button = mbLeft;
  TShiftState Shift;
  TkboMouseIntEvents Event = meMouseMove;
  TCursor* Cursor = nullptr;
  TkboPageHandle Page;
  TkboReport* Report = nullptr;
  // Handlers may close the preview.
  QPointer<TkboCustomPreview> Preview;
  bool Refresh = false;
  bool HintShown = false;
  TkboGroupHeader* DrillGroup = nullptr;
  // Drill-down needs a template to prepare again.
  bool Drillable = false;

  bool IsClick() const { return Event == meClick || Event == meDbClick; }
  bool ShowsReportHints() const { return Preview && Preview->UseReportHints(); }
  void NoteDrillGroup(TkboComponent* obj) {
    auto* header = kbo::As<TkboGroupHeader>(obj);
    if (header && header->DrillDown && Drillable) DrillGroup = header;
  }
};

TkboView* TkboPreviewPages::LastObjectOver() const {
  return FLastObjectOverPage.expired() ? nullptr : FLastObjectOver;
}

void TkboPreviewPages::SetLastObjectOver(TkboView* view, const TkboPageHandle& page) {
  FLastObjectOver = view;
  FLastObjectOverPage = view ? page : TkboPageHandle();
}

void TkboPreviewPages::ObjectOver(int index, int x, int y, Qt::MouseButton button,
                                  Qt::KeyboardModifiers shift, double scale, double offsetX, double offsetY,
                                  TCursor& cursor, TkboMouseIntEvents mouseEvent) {
  TkboReport* report = Report();
  if (!report || index < 0 || index >= Count() || (Engine() && Engine()->Running())) return;
  TkboPageHandle page = GetPage(index);
  if (!page) return;
  const bool mirrored = page->MirrorMargins && index % 2 == 1;
  offsetX += (mirrored ? page->RightMargin : page->LeftMargin) * kb01cm * scale;
  offsetY += page->TopMargin * kb01cm * scale;

  // Clearing the status texts lets pending events run, which may have
  // changed the pages.
  report->InternalOnProgress(QString(), false);
  report->InternalOnProgress(QString(), true);
  page = GetPage(index);
  if (!page) return;

  THitTest hit;
  hit.Index = index;
  hit.X = x;
  hit.Y = y;
  kboMouseButton(button, hit.Button);
  hit.Shift = kboShiftState(shift);
  hit.Event = mouseEvent;
  hit.Cursor = &cursor;
  hit.Page = page;
  hit.Report = report;
  hit.Preview = report->Preview();
  hit.Drillable = report->HasReportPages();

  // The object drawn last lies on top: the walk goes from the last down.
  // Held while the views' scripts run, which may free any of them (or the
  // report): the walk goes on with the view and the group it met.
  const kbo::Hold<TkboReport> heldReport(report);
  const kbo::Holds<TkboComponent> objects = kbo::HoldEach<TkboComponent>(page->AllObjects());
  const int deviceX = int(Round(offsetX)), deviceY = int(Round(offsetY));
  TkboView* found = nullptr;
  bool otherHints = false;
  for (qsizetype i = objects.size() - 1; i >= 0 && !found; --i) {
    TkboComponent* obj = objects[i].get();
    const bool over = IsUnderMouse(obj, scale, deviceX, deviceY, x, y);
    if (over) hit.NoteDrillGroup(obj);
    auto* view = kbo::As<TkboView>(obj);
    if (!view) continue;
    if (over)
      found = view;
    else if (view->ShowHint())
      otherHints = true;
  }
  if (found) HandleViewUnderMouse(hit, found);
  if (otherHints && !hit.HintShown && hit.ShowsReportHints()) hit.Preview->ShowHint(QPoint(), QString());

  if (!found) {
    if (TkboView* last = LastObjectOver()) report->DoMouseLeave(last, hit.Refresh);
    SetLastObjectOver(nullptr, nullptr);
  }
  // The preview may have gone with a handler.
  TkboCustomPreview* preview = report->Preview();
  if (hit.Refresh && preview) preview->RepaintPages();
  if (hit.DrillGroup) {
    cursor = crHandPoint;
    if (mouseEvent == meClick && hit.Button == mbLeft) {
      TStringList& state = report->DrillState();
      const int at = state.IndexOf(hit.DrillGroup->DrillName);
      if (at < 0)
        state.Add(hit.DrillGroup->DrillName);
      else
        state.Delete(at);
      SetLastObjectOver(nullptr, nullptr);
      if (preview) preview->RefreshReport();
    }
  }
}

void TkboPreviewPages::HandleViewUnderMouse(THitTest& hit, TkboView* view) {
  TkboReport& report = *hit.Report;
  TkboView* last = LastObjectOver();
  if (last && last != view) report.DoMouseLeave(last, hit.Refresh);
  if (last != view) {
    report.DoMouseEnter(view, hit.Refresh);
    SetLastObjectOver(view, hit.Page);
  }
  hit.NoteDrillGroup(view->Parent());

  if (view->Cursor() != crDefault) *hit.Cursor = view->Cursor();
  const QString& link = view->Hyperlink()->Value();
  if (!link.isEmpty()) {
    report.InternalOnProgress(link, false);
    if (view->Cursor() == crDefault) *hit.Cursor = crHandPoint;
  }
  if (!view->Hint().isEmpty() && view->ShowHint() && hit.ShowsReportHints()) {
    report.InternalOnProgress(GetLongHint(view->Hint()), true);
    const int below = hit.Preview->HasTabs() ? kTabBarHeight : 0;
    hit.Preview->ShowHint(hit.Preview->mapToGlobal(QPoint(hit.X, hit.Y + below)), GetShortHint(view->Hint()));
    hit.HintShown = true;
  }

  view->HandleMouseOver(hit.X, hit.Y, hit.Button, hit.Shift, hit.Refresh);
  if (hit.Event == meMouseUp) report.DoMouseUp(view, hit.X, hit.Y, hit.Button, hit.Shift, hit.Refresh);
  bool modified = false;
  if (hit.IsClick()) {
    const bool dblClick = hit.Event == meDbClick;
    report.DoPreviewClick(view, hit.Button, hit.Shift, modified, dblClick);
    if (LastObjectOver()) view->HandleMouseClick(&report, dblClick, hit.Refresh, hit.Refresh);
  }
  // A click in a drill-down group opens or closes the group instead.
  const bool follows = hit.IsClick() && !hit.DrillGroup && LastObjectOver();
  if (follows) FollowHyperlink(view, report.Preview());
  if (modified) {
    ModifyPage(hit.Index, hit.Page.get());
    if (TkboCustomPreview* preview = report.Preview()) preview->RepaintPages();
    SetLastObjectOver(nullptr, nullptr);
  }
  if (!follows && report.OnMouseOverObject) report.OnMouseOverObject(view);
}
