// Drawing a prepared page on any canvas: the preview's, a printer's, a
// vector picture's.
#include <utility>

#include "model/objects/kboMemoView.h"
#include "model/report/kboPage.h"
#include "model/util/kboErrorGuard.h"
#include "pages/prepared/kboPreviewPages.h"
#include "platform/graphics/kboCanvas.h"
#include "platform/graphics/kboUnits.h"
#include "platform/kernel/kboInterrupt.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/values/kboMath.h"

namespace {

// How far outside the visible part a view may start and still be drawn:
// frames and shadows reach a little beyond the bounds.
constexpr int kDrawMargin = 20;

TRect GrownDeviceRect(TkboComponent* obj, double scaleX, double scaleY, int offsetX, int offsetY) {
  const double left = obj->AbsLeft(), top = obj->AbsTop();
  return TRect(int(Round(left * scaleX)) - kDrawMargin + offsetX,
               int(Round(top * scaleY)) - kDrawMargin + offsetY,
               int(Round((left + obj->Width()) * scaleX + kDrawMargin)) + offsetX,
               int(Round((top + obj->Height()) * scaleY + kDrawMargin)) + offsetY);
}

}  // namespace

void TkboPreviewPages::DrawPage(int index, TCanvas* canvas, double scaleX, double scaleY, double offsetX,
                                double offsetY) {
  // The slice asked for is this draw's only.
  const int firstView = std::exchange(DrawSlice.FirstView, 0);
  DrawSlice.StoppedAt = -1;
  const TPageInHand hand(*this, index);
  const TkboPageHandle handle = GetPage(index);
  if (!handle) return;
  TkboReportPage& page = *handle;
  const bool printer = canvas->IsPrinterCanvas();
  const bool recording = canvas->IsRecordingCanvas();

  // Even indexes are right-hand pages: the others mirror their margins.
  const bool mirrored = page.MirrorMargins && index % 2 == 1;
  if (mirrored) std::swap(page.LeftMargin, page.RightMargin);
  const kbo::ScopeGuard margins([&] {
    if (mirrored) std::swap(page.LeftMargin, page.RightMargin);
  });

  // The page's clip narrows the caller's, which comes back afterwards.
  const TClipRegion callerClip = canvas->GetClipRgn();
  const kbo::ScopeGuard clip([&] { canvas->SelectClipRgn(callerClip); });
  canvas->IntersectClipRect(TRect(int(Round(offsetX)), int(Round(offsetY)),
                                  int(Round(page.PaperWidth() * kb01cm * scaleX + offsetX)) - 1,
                                  int(Round(page.PaperHeight() * kb01cm * scaleY + offsetY)) - 1));

  page.SetIsPrinting(printer);
  if (firstView == 0) page.DrawBackground(canvas, scaleX, scaleY, offsetX, offsetY);

  offsetX += page.LeftMargin * kb01cm * scaleX;
  offsetY += page.TopMargin * kb01cm * scaleY;
  const int deviceX = int(Round(offsetX)), deviceY = int(Round(offsetY));
  const TkboVisibilityType shownOn = printer ? vsPrint : vsPreview;
  const QList<TkboComponent*> objects = page.AllObjects();
  for (int i = firstView; i < objects.size(); ++i) {
    // A stop leaves between views: each view's own cost is bounded by what
    // the clip shows, a page's by nothing but its count of views.
    if (kbo::StopCheck::Stopping()) {
      DrawSlice.StoppedAt = i;
      return;
    }
    auto* view = kbo::As<TkboView>(objects[i]);
    if (!view || !view->Visibility().Contains(shownOn)) continue;
    // A damaged object is left out and the rest of the page still draws; the
    // report's errors keep each line once, so it is told once.
    try {
      // A vector picture keeps every view: it is replayed at other places.
      if (!recording && !canvas->RectVisible(GrownDeviceRect(view, scaleX, scaleY, deviceX, deviceY)))
        continue;
      if (auto* memo = kbo::As<TkboCustomMemoView>(view)) {
        memo->SetTotalPages(Count());
        memo->SetCopyNo(FCopyNo);
        memo->SetPrintScale(FPrintScale);
      }
      view->SetIsPrinting(printer);
      const kbo::ScopeGuard printed([view] { view->SetIsPrinting(false); });
      view->Draw(canvas, scaleX, scaleY, offsetX, offsetY);
    } catch (const EAbort&) {
      throw;
    } catch (...) {
      const QString name = view->Name().isEmpty() ? view->ClassName() : view->Name();
      AddError(QStringLiteral("The object %1 cannot be drawn and is left out: %2")
                   .arg(name, kboCurrentExceptionText()));
    }
  }
}
