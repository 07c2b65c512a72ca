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
#include "platform/kernel/kboWeak.h"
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
  // Held weakly: the views' handlers may free it.
  kbo::Weak<TkboGroupHeader> DrillGroup;
  // Drill-down needs a template to prepare again.
  bool Drillable = false;

  bool IsClick() const { return Event == meClick || Event == meDbClick; }
  bool ShowsReportHints() const { return Preview && Preview->UseReportHints(); }
  void NoteDrillGroup(TkboComponent* obj) {
    auto* header = kbo::As<TkboGroupHeader>(obj);
    if (header && header->DrillDown && Drillable) DrillGroup = header;
  }
};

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
    FLastObjectOver.reset();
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
      FLastObjectOver.reset();
      if (preview) preview->RefreshReport();
    }
  }
}

void TkboPreviewPages::HandleViewUnderMouse(THitTest& hit, TkboView* found) {
  TkboReport& report = *hit.Report;
  // Every handler below may free the view (its band's Clear, a reload):
  // after each, the handling goes on only while it is there.
  const kbo::Weak<TkboView> view(found);
  TkboView* last = LastObjectOver();
  const bool entering = last != found;
  if (last && entering) report.DoMouseLeave(last, hit.Refresh);
  if (entering && view) {
    report.DoMouseEnter(found, hit.Refresh);
    FLastObjectOver = view;
  }
  if (!view) return;
  hit.NoteDrillGroup(found->Parent());

  if (found->Cursor() != crDefault) *hit.Cursor = found->Cursor();
  const QString link = found->Hyperlink()->Value();
  if (!link.isEmpty()) {
    report.InternalOnProgress(link, false);
    if (!view) return;
    if (found->Cursor() == crDefault) *hit.Cursor = crHandPoint;
  }
  if (!found->Hint().isEmpty() && found->ShowHint() && hit.ShowsReportHints()) {
    const QString hint = found->Hint();
    report.InternalOnProgress(GetLongHint(hint), true);
    if (hit.Preview) {
      const int below = hit.Preview->HasTabs() ? kTabBarHeight : 0;
      hit.Preview->ShowHint(hit.Preview->mapToGlobal(QPoint(hit.X, hit.Y + below)), GetShortHint(hint));
      hit.HintShown = true;
    }
    if (!view) return;
  }

  found->HandleMouseOver(hit.X, hit.Y, hit.Button, hit.Shift, hit.Refresh);
  if (view && hit.Event == meMouseUp)
    report.DoMouseUp(found, hit.X, hit.Y, hit.Button, hit.Shift, hit.Refresh);
  if (!view) return;
  bool modified = false;
  if (hit.IsClick()) {
    const bool dblClick = hit.Event == meDbClick;
    report.DoPreviewClick(found, hit.Button, hit.Shift, modified, dblClick);
    if (view && LastObjectOver()) found->HandleMouseClick(&report, dblClick, hit.Refresh, hit.Refresh);
    if (!view) return;
  }
  // A click in a drill-down group opens or closes the group instead.
  const bool follows = hit.IsClick() && !hit.DrillGroup && LastObjectOver();
  if (follows) FollowHyperlink(found, report.Preview());
  if (modified && view) {
    ModifyPage(hit.Index, hit.Page.get());
    if (TkboCustomPreview* preview = report.Preview()) preview->RepaintPages();
    FLastObjectOver.reset();
  }
  if (!follows && view && report.OnMouseOverObject) report.OnMouseOverObject(found);
}
