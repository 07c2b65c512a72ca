// What the preview asks of a report: its mouse events over the views of
// prepared pages, and the report a drill-down loads.
#include "model/bases/kboCustomPreviewPages.h"
#include "model/data/kboDialogComponent.h"
#include "model/objects/kboView.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "script/core/zq_iobjects.h"

namespace {

// Runs a script procedure whose last argument is the modified flag, which
// comes back as the procedure left it.
void RunModifyingEvent(TkboReport& report, const QString& procName, std::vector<Variant> args,
                       bool& modified) {
  if (procName.isEmpty()) return;
  report.DoParamEvent(procName, args, true);
  if (!args.empty()) modified = args.back().AsBoolean();
}

}  // namespace

void TkboReport::DoMouseEnter(TkboView* obj, bool& modified) {
  obj->HandleMouseEnter(this, modified);
  if (OnMouseEnter) OnMouseEnter(obj);
  RunModifyingEvent(*this, obj->OnMouseEnter, {zqObjectToVariant(obj), modified}, modified);
}

void TkboReport::DoMouseLeave(TkboView* obj, bool& modified) {
  obj->HandleMouseLeave(this, modified);
  if (OnMouseLeave) OnMouseLeave(obj);
  RunModifyingEvent(*this, obj->OnMouseLeave, {zqObjectToVariant(obj), modified}, modified);
}

void TkboReport::DoPreviewClick(TkboView* obj, TMouseButton button, TShiftState shift, bool& modified,
                                bool dblClick) {
  RunModifyingEvent(*this, dblClick ? obj->OnPreviewDblClick : obj->OnPreviewClick,
                    {zqObjectToVariant(obj), int(button), kboShiftToByte(shift), modified}, modified);
  if (const TkboClickObjectEvent& event = dblClick ? OnDblClickObject : OnClickObject)
    event(obj, button, shift, modified);
}

void TkboReport::DoMouseUp(TkboView* obj, int x, int y, TMouseButton button, TShiftState shift,
                           bool& modified) {
  // The handler starts from the template's modified flag, not the caller's.
  RunModifyingEvent(*this, obj->OnMouseUp,
                    {zqObjectToVariant(obj), x, y, int(button), kboShiftToByte(shift), FModified}, modified);
}

kbo::Owned<TkboReport> TkboReport::CreateDetailReport() { return kbo::MakeOwned<TkboReport>(nullptr); }

bool TkboReport::HasReportPages() const {
  for (TkboComponent* child : Objects())
    if (kbo::As<TkboReportPage>(child)) return true;
  return false;
}

void TkboReport::ForgetPreviewPages(const TkboCustomPreviewPages* previewPages) {
  if (FPreviewPages == previewPages) SetPreviewPages(FOwnPreviewPages.get());
}
