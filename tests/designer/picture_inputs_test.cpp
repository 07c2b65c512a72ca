// Picture data from outside through each way it comes in: a template's
// picture, an entry of a prepared report's picture cache, an element pasted
// from the clipboard, and a picture object's FileLink. The raster formats
// decode; a vector picture loads nested as deep as the reader's bound and is
// refused one level deeper (or 7,000 deep); SVG is refused, with or without
// an image it names, so that no picture data ever reads another file.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "designer/clipboard/kboClipboard.h"
#include "model/objects/kboPictureView.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/xml/kboXML.h"
#include "pages/prepared/kboPictureCache.h"
#include "pages/vector/lmf4.h"
#include "platform/graphics/kboCanvas.h"
#include "platform/graphics/kboPicture.h"
#include "script/files/zq_ifileaccess.h"
#include "tests/designer/test_designer.h"

namespace {

// The colour of the user's file that picture data names.
const QColor kSecret(0x13, 0x57, 0x9B);

QByteArray Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

QByteArray Raster(const char* format) {
  QImage image(3, 2, QImage::Format_RGB32);
  image.fill(Qt::green);
  return Encoded(image, format);
}

// Qt writes no GIF: one red pixel.
const QByteArray kGif = QByteArray::fromHex(
    "474946383961010001008000"
    "00ff000000000021f904000000"
    "00002c00000000010001000002024401003b");

QByteArray Svg(const QString& image) {
  QString body = QStringLiteral("<rect width=\"40\" height=\"40\" fill=\"#00ff00\"/>");
  if (!image.isEmpty())
    body +=
        QStringLiteral("<image x=\"0\" y=\"0\" width=\"40\" height=\"40\" xlink:href=\"%1\"/>").arg(image);
  return QStringLiteral(
             "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" "
             "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"40\" height=\"40\">%1</svg>")
      .arg(body)
      .toUtf8();
}

QByteArray Short(const QByteArray& name) { return char(name.size()) + name; }

QByteArray Int32(int32_t value) { return QByteArray(reinterpret_cast<const char*>(&value), 4); }

// A vector picture of 50 x 50 whose one record draws the next picture over
// the whole of it, Levels deep, as a component stream: each picture's head
// and record up to the next picture, outermost first, then the innermost
// picture, then the ends of the records and lists.
QByteArray NestedPicture(int levels) {
  const auto int8 = [](const QByteArray& name, char value) { return Short(name) + '\x02' + value; };
  const QByteArray head =
      "TPF0" + Short("TlmfList") + Short("") + int8("Width", 50) + int8("Height", 50) + '\0';
  const QByteArray record =
      Short("TlmfGraph") + Short("") + int8("Right", 50) + int8("Bottom", 50) + Short("Graph.Data") + '\x0a';
  const QByteArray graphic = Short("TlmfImage");
  const QByteArray ends(3, '\0');  // the record's properties and children, the list
  // The size of the picture at each level, the innermost first.
  std::vector<int32_t> sizes{int32_t(head.size() + 1)};
  for (int level = 1; level < levels; ++level)
    sizes.push_back(int32_t(head.size() + record.size() + 4 + graphic.size()) + sizes.back() +
                    int32_t(ends.size()));
  QByteArray picture;
  picture.reserve(sizes.back());
  for (int level = levels - 1; level > 0; --level)
    picture += head + record + Int32(int32_t(graphic.size()) + sizes[size_t(level - 1)]) + graphic;
  picture += head + '\0';
  for (int level = 1; level < levels; ++level) picture += ends;
  return picture;
}

struct Input {
  const char* Name;
  bool Loads;
};

const Input kInputs[] = {
    {"Png", true},
    {"Jpeg", true},
    {"Gif", true},
    {"Bmp", true},
    {"NestedAtTheLimit", true},
    {"NestedOneDeeper", false},
    {"Nested7000", false},
    {"Svg", false},
    {"SvgWithAbsoluteImage", false},
    {"SvgWithRelativeImage", false},
};

enum class Way { Template, PictureCache, Clipboard, FileLink };

// Reads allowed anywhere: FileLink is tried on the data, not on the file
// policy.
class TAnyRead : public TzqFileAccessPolicy {
 public:
  bool Allows(const TzqScript*, const QString&, TzqFileAccessKind kind) override {
    return kind == TzqFileAccessKind::Read;
  }
};

class PictureInputs : public ::testing::TestWithParam<std::tuple<Way, Input>> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    QImage secret(8, 8, QImage::Format_RGB32);
    secret.fill(kSecret);
    QFile file(Dir.filePath(QStringLiteral("secret.png")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Encoded(secret, "PNG"));
    file.close();
    // A name relative to the working folder reaches the file too.
    Previous = QDir::currentPath();
    QDir::setCurrent(Dir.path());
  }
  void TearDown() override { QDir::setCurrent(Previous); }

  QByteArray Bytes() const {
    const std::string name = std::get<Input>(GetParam()).Name;
    if (name == "Png") return Raster("PNG");
    if (name == "Jpeg") return Raster("JPEG");
    if (name == "Gif") return kGif;
    if (name == "Bmp") return Raster("BMP");
    if (name == "NestedAtTheLimit") return NestedPicture(TlmfImage::MaxNesting);
    if (name == "NestedOneDeeper") return NestedPicture(TlmfImage::MaxNesting + 1);
    if (name == "Nested7000") return NestedPicture(7000);
    if (name == "Svg") return Svg(QString());
    if (name == "SvgWithAbsoluteImage") return Svg(Dir.filePath(QStringLiteral("secret.png")));
    return Svg(QStringLiteral("secret.png"));
  }

  // The picture object's "Picture.PropData": the picture's "Data" record,
  // its class named as a file of that kind would name it.
  QByteArray PropData() const {
    const QByteArray bytes = Bytes();
    const bool vector = bytes.startsWith("TPF0");
    QByteArray data = Short(vector ? "TlmfImage" : "TPortableNetworkGraphic");
    data += vector ? bytes : Int32(int32_t(bytes.size())) + bytes;
    return (Short("Data") + '\x0a' + Int32(int32_t(data.size())) + data).toHex().toUpper();
  }

  QString Element() const {
    return QStringLiteral(
               "<TkboPictureView Name=\"Picture1\" Left=\"0\" Top=\"0\" Width=\"50\" Height=\"50\" "
               "Picture.PropData=\"%1\"/>")
        .arg(QString::fromLatin1(PropData()));
  }

  // Reads the input the way the row names and answers the picture object's
  // picture (null when there is no object).
  TPicture* Read() {
    switch (std::get<Way>(GetParam())) {
      case Way::Template: {
        TMemoryStream stream(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><TkboReport>"
                                            "<TkboReportPage Name=\"Page1\">%1</TkboReportPage></TkboReport>")
                                 .arg(Element())
                                 .toUtf8());
        Report->LoadFromStream(stream);
        auto* view = kbo::As<TkboPictureView>(Report->FindObject(QStringLiteral("Picture1")));
        return view ? view->Picture() : nullptr;
      }
      case Way::PictureCache: {
        TkboXMLItem root;
        root.Add("item")->SetText("stream=\"" + Bytes().toHex().toUpper() + '"');
        Cache.LoadFromXML(&root);
        View->SetImageIndex(1);
        Cache.GetPicture(View.get());
        return View->Picture();
      }
      case Way::Clipboard: {
        Text.SetText(TkboClipboard::Marker() + QStringLiteral("\n\r") + Element());
        Clipboard.Paste();
        auto* view = kbo::As<TkboPictureView>(Designer.ReportPage()->FindObject(QStringLiteral("Picture1")));
        return view ? view->Picture() : nullptr;
      }
      case Way::FileLink: {
        QFile file(Dir.filePath(QStringLiteral("picture.bin")));
        if (!file.open(QIODevice::WriteOnly)) return nullptr;
        file.write(Bytes());
        file.close();
        View->SetFileLink(file.fileName());
        // A file that holds no picture raises, as a broken file does; the
        // object keeps no picture.
        try {
          View->GetData();
        } catch (const Exception&) {
        }
        return View->Picture();
      }
    }
    return nullptr;
  }

  QTemporaryDir Dir;
  QString Previous;
  kbo::Owned<TkboReport> Report = kbo::MakeOwned<TkboReport>(nullptr);
  TkboPictureCache Cache;
  kbo::Owned<TkboPictureView> View = kbo::MakeOwned<TkboPictureView>(nullptr);
  TestDesigner Designer;
  TkboMemoryClipboardText Text;
  TkboClipboard Clipboard{&Designer, &Text};
  TAnyRead AnyRead;
  TzqFileAccessInstallation Installed{&AnyRead};
};

// Whether the graphic, drawn, shows any pixel of the user's file.
bool ShowsTheSecret(TGraphic* graphic) {
  QImage target(64, 64, QImage::Format_RGB32);
  target.fill(Qt::white);
  {
    TCanvas canvas(&target);
    graphic->Draw(&canvas, TRect(0, 0, 64, 64));
  }
  for (int y = 0; y < target.height(); ++y)
    for (int x = 0; x < target.width(); ++x)
      if (target.pixelColor(x, y) == kSecret) return true;
  return false;
}

}  // namespace

TEST_P(PictureInputs, RasterAndBoundedVectorPicturesLoadAndNothingElseDoes) {
  const bool loads = std::get<Input>(GetParam()).Loads;
  TPicture* picture = Read();
  ASSERT_NE(picture, nullptr) << "the picture object is there, with or without a picture";
  if (!loads) {
    EXPECT_EQ(picture->Graphic(), nullptr);
    if (picture->Graphic()) {
      EXPECT_FALSE(ShowsTheSecret(picture->Graphic()));
    }
    return;
  }
  ASSERT_NE(picture->Graphic(), nullptr);
  EXPECT_FALSE(picture->Empty());
  // What loaded draws and writes back.
  EXPECT_FALSE(ShowsTheSecret(picture->Graphic()));
  TMemoryStream out;
  picture->SaveToStream(out);
  EXPECT_GT(out.Size(), 0);
}

namespace {

std::string RowName(const ::testing::TestParamInfo<std::tuple<Way, Input>>& row) {
  static const char* const ways[] = {"Template", "PictureCache", "Clipboard", "FileLink"};
  return std::string(ways[int(std::get<Way>(row.param))]) + std::get<Input>(row.param).Name;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(EachWayIn, PictureInputs,
                         ::testing::Combine(::testing::Values(Way::Template, Way::PictureCache,
                                                              Way::Clipboard, Way::FileLink),
                                            ::testing::ValuesIn(kInputs)),
                         RowName);
