#include "tests/barcode/twod/view_testutil.h"

#include "platform/io/kboStreams.h"
#include "platform/kernel/kboScopeGuard.h"
#include "tests/platform/canvas_testutil.h"

namespace kbotest {

Reloaded::Reloaded(const QByteArray& band) {
  kbo::RegisterClass(TBarcodeBand::StaticClassInfo());
  const auto unregister = kbo::ScopeGuard([] { kbo::UnRegisterClass(TBarcodeBand::StaticClassInfo()); });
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

}  // namespace kbotest
