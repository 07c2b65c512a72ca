#include "editors/picture/kboClipboardPicture.h"

#include <QMimeData>

#include "platform/graphics/kboPicture.h"
#include "platform/graphics/kboRasterDecode.h"
#include "platform/io/kboStreams.h"

bool kboPasteClipboardPicture(const QMimeData* mime, TPicture& picture) {
  if (!mime) return false;
  // Another program's image comes as a file image in one of the formats it
  // offers; Qt would decode any of them with whatever reader it has.
  bool offered = false;
  for (const QString& format : mime->formats()) {
    if (!format.startsWith(QLatin1String("image/"))) continue;
    offered = true;
    const QByteArray bytes = mime->data(format);
    if (kbo::RasterFormatOf(bytes).isEmpty()) continue;
    TMemoryStream stream(bytes);
    TPicture read;
    read.LoadFromStream(stream);
    picture.Assign(&read);
    return true;
  }
  // An image of this program's own is there decoded already.
  if (offered || !mime->hasImage()) return false;
  const QImage image = qvariant_cast<QImage>(mime->imageData());
  if (image.isNull()) return false;
  auto graphic = kbo::MakeOwned<TPortableNetworkGraphic>();
  graphic->SetDecoded(kbo::TakeRaster(image));
  picture.TakeGraphic(graphic.release());
  return true;
}
