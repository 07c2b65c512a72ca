// Pictures keep the format they were loaded in: the classes chosen by
// content, the loaded bytes written back unchanged, and the "Data" records
// of the picture holder read safely.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "platform/graphics/kboPicture.h"
#include "platform/io/kboStreams.h"

namespace {

// A 16 x 8 picture with a red half and a blue half, encoded in Format.
QByteArray Encoded(const char* format) {
  QImage image(16, 8, QImage::Format_RGB32);
  image.fill(Qt::red);
  for (int y = 0; y < 8; ++y)
    for (int x = 8; x < 16; ++x) image.setPixel(x, y, qRgb(0, 0, 255));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format)) << format;
  return bytes;
}

QByteArray Saved(TGraphic* graphic) {
  TMemoryStream out;
  graphic->SaveToStream(out);
  return out.Data();
}

// A "Data" record naming ClassName, with a 32-bit length and Payload.
QByteArray Record(const QByteArray& className, int32_t length, const QByteArray& payload) {
  QByteArray r(1, char(className.size()));
  r += className;
  r += QByteArray(reinterpret_cast<const char*>(&length), 4);
  return r + payload;
}

struct Format {
  const char* qtName;
  const char* className;
};

const Format Formats[] = {
    {"PNG", "TPortableNetworkGraphic"},
    {"JPEG", "TJPEGImage"},
    {"BMP", "TBitmap"},
};

}  // namespace

TEST(PictureFormats, TheClassComesFromTheContentAndTheBytesStayAsLoaded) {
  for (const Format& f : Formats) {
    const QByteArray bytes = Encoded(f.qtName);
    TMemoryStream in(bytes);
    TPicture pic;
    pic.LoadFromStream(in);
    ASSERT_NE(pic.Graphic(), nullptr) << f.qtName;
    EXPECT_EQ(pic.Graphic()->ClassName(), QString::fromLatin1(f.className));
    EXPECT_EQ(pic.Width(), 16);
    EXPECT_EQ(pic.Height(), 8);
    EXPECT_EQ(Saved(pic.Graphic()), bytes) << f.qtName;

    // The record round trip keeps class and bytes; so does a copy.
    TMemoryStream record;
    pic.WriteData(record);
    record.SetPosition(0);
    TPicture back;
    back.ReadData(record);
    EXPECT_EQ(back.Graphic()->ClassName(), QString::fromLatin1(f.className));
    EXPECT_EQ(Saved(back.Graphic()), bytes) << f.qtName;
    TPicture copy;
    copy.Assign(&pic);
    EXPECT_EQ(Saved(copy.Graphic()), bytes) << f.qtName;
  }
}

TEST(PictureFormats, AGifIsReadAndWrittenBackAsItCame) {
  // A 1 x 1 GIF89a, as a drawing program writes it.
  const QByteArray gif = QByteArray::fromHex(
      "47494638396101000100800000ff000000000021f90401000000002c00000000010001000002024401003b");
  TMemoryStream in(gif);
  TPicture pic;
  pic.LoadFromStream(in);
  ASSERT_EQ(pic.Graphic()->ClassName(), QStringLiteral("TGIFImage"));
  EXPECT_EQ(pic.Width(), 1);
  EXPECT_EQ(Saved(pic.Graphic()), gif);
  static_cast<TBitmap*>(pic.Graphic())->Canvas()->SetPixel(0, 0, clRed);
  // Drawing on it dropped the kept bytes: Qt writes no GIF, so PNG.
  EXPECT_TRUE(Saved(pic.Graphic()).startsWith("\x89PNG"));
}

TEST(PictureFormats, APictureChangedOrMadeInMemoryIsEncodedAgain) {
  const QByteArray jpeg = Encoded("JPEG");
  TJPEGImage image;
  TMemoryStream in(jpeg);
  image.LoadFromStream(in);
  image.Canvas()->SetPixel(0, 0, clLime);
  const QByteArray again = Saved(&image);
  EXPECT_NE(again, jpeg);
  EXPECT_TRUE(again.startsWith("\xFF\xD8\xFF"));

  TPortableNetworkGraphic made(4, 4);
  EXPECT_TRUE(Saved(&made).startsWith("\x89PNG"));
  // A bitmap given PNG data keeps writing BMP, as its class does.
  TBitmap bitmap;
  TMemoryStream png(Encoded("PNG"));
  bitmap.LoadFromStream(png);
  EXPECT_TRUE(Saved(&bitmap).startsWith("BM"));
}

TEST(PictureFormats, UnknownOrEmptyDataIsRefused) {
  for (const QByteArray& data : {QByteArray(64, '\0'), QByteArray("not a picture"), QByteArray()}) {
    TMemoryStream in(data);
    TPicture pic;
    EXPECT_THROW(pic.LoadFromStream(in), EInvalidGraphic);
    EXPECT_EQ(pic.Graphic(), nullptr);
  }
}

TEST(PictureFormats, BrokenRecordsRaiseAndLeaveThePictureAlone) {
  const QByteArray png = Encoded("PNG");
  struct Case {
    const char* what;
    QByteArray record;
  };
  const Case cases[] = {
      {"truncated", Record("TPortableNetworkGraphic", int32_t(png.size()), png.left(png.size() / 2))},
      {"length of 2 GB", Record("TBitmap", 0x7FFFFFFF, png)},
      {"negative length", Record("TBitmap", -5, png)},
      {"not a graphic class", Record("TPicture", int32_t(png.size()), png)},
      {"abstract graphic class", Record("TGraphic", int32_t(png.size()), png)},
      {"unknown class", Record("TNoSuchGraphic", int32_t(png.size()), png)},
      {"length cut short", QByteArray("\x07TBitmap\x10\x00", 10)},
      {"broken payload", Record("TJPEGImage", 5, "12345")},
  };
  for (const Case& c : cases) {
    TMemoryStream in(c.record);
    TPicture pic;
    EXPECT_THROW(pic.ReadData(in), Exception) << c.what;
    EXPECT_EQ(pic.Graphic(), nullptr) << c.what;
  }
}
