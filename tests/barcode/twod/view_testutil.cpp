/*
 * Takes a barcode view through saved bytes and draws it into images, so that tests can compare
 * files and pixels.
 */
#include "tests/barcode/twod/view_testutil.h"

#include "platform/io/kboStreams.h"
#include "platform/kernel/kboScopeGuard.h"
#include "tests/platform/canvas_testutil.h"

namespace kbotest {

Reloaded::Reloaded(const QByteArray& band) {
  kbo::RegisterClass(TBarcodeBand::StaticClassInfo());
  const auto unregister = kbo::ScopeGuard([] { kbo::UnRegisterClass(TBarcodeBand::StaticClassInfo()); });
  // The new report is built with a view of its own. It is freed before loading, so that FindObject
  // can return only the view that came from the bytes; View is null when they hold none.
  TObject::Free(View);
  View = nullptr;
  TMemoryStream stream(band);
  Band->LoadFromStream(stream);
  View = kbo::As<TkboBarcode2DView>(Report->FindObject("Barcode1"));
}

QByteArray Saved(TkboBand* band) {
  TMemoryStream stream;
  band->SaveToStream(stream);
  return stream.Data();
}

QImage Render(TkboBarcode2DView* view, double scale) {
  const QRectF bounds = view->GetRealBounds();
  Surface s(int((bounds.right() + 20) * scale), int((bounds.bottom() + 20) * scale));
  view->Draw(s.Canvas.get(), scale, scale, 0, 0);
  s.Canvas->ReleaseHandle();
  return s.Image;
}

bool DrawsOnlyItsErrorText(TkboBarcode2DView* view, int w, int h) {
  Surface s(w, h);
  view->SetBounds(0, 0, w, h);
  view->Draw(s.Canvas.get(), 1, 1, 0, 0);
  const QString pixels = s.Rows();
  return pixels.count(u'#') == 0 && pixels.count(u'r') + pixels.count(u'o') > 0;
}

}  // namespace kbotest
