// A vector picture from outside bytes: its stream read (after the input's
// first byte), replayed into a small image at a place and size that byte
// picks (its own size, halved, or stretched), and written back.
#include <QImage>

#include "fuzz/kboFuzz.h"
#include "pages/vector/lmf4.h"
#include "platform/graphics/kboCanvas.h"
#include "platform/io/kboStreams.h"

KBO_FUZZ_TARGET(vector_picture, data, size) {
  kbofuzz::Start();
  kbofuzz::Input input(data, size);
  const uint8_t mode = input.Byte();
  TMemoryStream stream(input.Rest());
  TlmfImage image;
  try {
    image.LoadFromStream(stream);
  } catch (const Exception&) {
    return 0;
  }
  try {
    QImage target(128, 128, QImage::Format_ARGB32_Premultiplied);
    TCanvas canvas(&target);
    const int width = mode % 3 == 0 ? image.Width() : mode % 3 == 1 ? image.Width() / 2 : 128;
    const int height = mode % 3 == 0 ? image.Height() : mode % 3 == 1 ? image.Height() / 2 : 128;
    image.Draw(&canvas, TRect(mode >> 4, mode & 15, width, height));
    TMemoryStream out;
    image.SaveToStream(out);
  } catch (const Exception&) {
  }
  return 0;
}
