// Picture data from outside through each way it comes in: a template's
// picture, an entry of a prepared report's picture cache, an element pasted
// from the clipboard, and a picture object's FileLink. The raster formats
// decode; a vector picture loads nested as deep as the reader's bound and is
// refused one level deeper (or 7,000 deep); SVG is refused, with or without
// an image it names, so that no picture data ever reads another file.
//
// The second table sends raster pictures made for every format the program
// reads through the same ways, plain and hostile, alone and many at once,
// and bounds what each costs: the pixels decoded (the budget's own count),
// the rise of the resident memory and the processor time (both measured
// from outside the program's code).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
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
#include "platform/graphics/kboPixelBudget.h"
#include "platform/ui/kboDialogs.h"
#include "preview/dialogs/kboPreviewPageSettings.h"
#include "script/files/zq_ifileaccess.h"
#include "tests/designer/test_designer.h"
#include "tests/raster_inputs.h"
#include "tests/resource_use.h"

namespace {

// The colour of the user's file that picture data names.
const QColor kSecret(0x13, 0x57, 0x9B);

QByteArray Raster(const char* format) {
  QImage image(3, 2, QImage::Format_RGB32);
  image.fill(Qt::green);
  return raster_inputs::Encoded(image, format);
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

// The ways in: each reads a list of pictures' bytes into as many picture
// objects and answers their pictures (null where no object came out), and
// what the way told of pictures it refused.
class PictureWays {
 protected:
  PictureWays() {
    QImage secret(8, 8, QImage::Format_RGB32);
    secret.fill(kSecret);
    QFile file(Dir.filePath(QStringLiteral("secret.png")));
    if (file.open(QIODevice::WriteOnly)) file.write(raster_inputs::Encoded(secret, "PNG"));
    file.close();
    // A name relative to the working folder reaches the file too.
    Previous = QDir::currentPath();
    QDir::setCurrent(Dir.path());
  }
  ~PictureWays() { QDir::setCurrent(Previous); }

  // The picture object's "Picture.PropData": the picture's "Data" record,
  // its class named as a file of that kind would name it.
  static QByteArray PropData(const QByteArray& bytes) {
    const bool vector = bytes.startsWith("TPF0");
    QByteArray data = Short(vector ? "TlmfImage" : "TPortableNetworkGraphic");
    data += vector ? bytes : Int32(int32_t(bytes.size())) + bytes;
    return (Short("Data") + '\x0a' + Int32(int32_t(data.size())) + data).toHex().toUpper();
  }

  static QString Name(size_t i) { return QStringLiteral("Picture%1").arg(i + 1); }

  static QString Element(size_t i, const QByteArray& bytes) {
    return QStringLiteral(
               "<TkboPictureView Name=\"%1\" Left=\"0\" Top=\"0\" Width=\"50\" Height=\"50\" "
               "Picture.PropData=\"%2\"/>")
        .arg(Name(i), QString::fromLatin1(PropData(bytes)));
  }

  // With OneSource, the pictures (all of equal bytes) come through one
  // cache entry or one file; else each through its own.
  std::vector<TPicture*> ReadAll(Way way, const std::vector<QByteArray>& pictures, bool oneSource) {
    std::vector<TPicture*> read;
    switch (way) {
      case Way::Template: {
        QString elements;
        for (size_t i = 0; i < pictures.size(); ++i) elements += Element(i, pictures[i]);
        TMemoryStream stream(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><TkboReport>"
                                            "<TkboReportPage Name=\"Page1\">%1</TkboReportPage></TkboReport>")
                                 .arg(elements)
                                 .toUtf8());
        Report->LoadFromStream(stream);
        for (size_t i = 0; i < pictures.size(); ++i) {
          auto* view = kbo::As<TkboPictureView>(Report->FindObject(Name(i)));
          read.push_back(view ? view->Picture() : nullptr);
        }
        return read;
      }
      case Way::PictureCache: {
        TkboXMLItem root;
        for (size_t i = 0; i < (oneSource ? 1 : pictures.size()); ++i)
          root.Add("item")->SetText("stream=\"" + pictures[i].toHex().toUpper() + '"');
        Cache.LoadFromXML(&root);
        for (size_t i = 0; i < pictures.size(); ++i) {
          TkboPictureView* view = NewView();
          view->SetImageIndex(oneSource ? 1 : int(i) + 1);
          if (const QString error = Cache.GetPicture(view); !error.isEmpty()) CacheErrors << error;
          read.push_back(view->Picture());
        }
        return read;
      }
      case Way::Clipboard: {
        QString elements;
        for (size_t i = 0; i < pictures.size(); ++i) elements += Element(i, pictures[i]);
        Text.SetText(TkboClipboard::Marker() + QStringLiteral("\n\r") + elements);
        Clipboard.Paste();
        for (size_t i = 0; i < pictures.size(); ++i) {
          auto* view = kbo::As<TkboPictureView>(Designer.ReportPage()->FindObject(Name(i)));
          read.push_back(view ? view->Picture() : nullptr);
        }
        return read;
      }
      case Way::FileLink: {
        for (size_t i = 0; i < pictures.size(); ++i) {
          const QString name = Dir.filePath(QStringLiteral("picture%1.bin").arg(oneSource ? 0 : i));
          QFile file(name);
          if (!file.exists() && file.open(QIODevice::WriteOnly)) file.write(pictures[i]);
          file.close();
          TkboPictureView* view = NewView();
          view->SetFileLink(name);
          // A file that holds no picture raises, as a broken file does; the
          // object keeps no picture.
          try {
            view->GetData();
          } catch (const Exception& e) {
            FileLinkErrors << e.Message();
          }
          read.push_back(view->Picture());
        }
        return read;
      }
    }
    return read;
  }

  // What the way told of the pictures it refused.
  QStringList Told(Way way) const {
    switch (way) {
      case Way::Template:
        return Report->Errors().Text().split(u'\n', Qt::SkipEmptyParts);
      case Way::PictureCache:
        return CacheErrors;
      case Way::Clipboard:
        return Clipboard.PasteNotes(duPixels);
      case Way::FileLink:
        return FileLinkErrors;
    }
    return {};
  }

  // The account the way's decodes are charged to.
  kbo::TPixelAccount& Account(Way way) {
    switch (way) {
      case Way::Template:
        return *Report->PixelAccount();
      case Way::Clipboard:
        return *Designer.Report()->PixelAccount();
      default:
        return *OwnAccount;
    }
  }

  TkboPictureView* NewView() {
    Views.push_back(kbo::MakeOwned<TkboPictureView>(nullptr));
    return Views.back().get();
  }

  // Answers the load's error box for the user.
  TestDialogService Answers;
  QTemporaryDir Dir;
  QString Previous;
  kbo::Owned<TkboReport> Report = kbo::MakeOwned<TkboReport>(nullptr);
  // The cache's and the file links' account, as a report's would be.
  std::shared_ptr<kbo::TPixelAccount> OwnAccount = std::make_shared<kbo::TPixelAccount>();
  kbo::TPixelAccountScope Charged{OwnAccount};
  TkboPictureCache Cache;
  std::vector<kbo::Owned<TkboPictureView>> Views;
  QStringList CacheErrors, FileLinkErrors;
  TestDesigner Designer;
  TkboMemoryClipboardText Text;
  TkboClipboard Clipboard{&Designer, &Text};
  TAnyRead AnyRead;
  TzqFileAccessInstallation Installed{&AnyRead};
};

class PictureInputs : public ::testing::TestWithParam<std::tuple<Way, Input>>, protected PictureWays {
 protected:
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

  // Reads the input the way the row names and answers the picture object's
  // picture (null when there is no object).
  TPicture* Read() { return ReadAll(std::get<Way>(GetParam()), {Bytes()}, true).front(); }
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

// ---------------------------------------------------------------------------
// Budget table

namespace {

// One row: the pictures read together, what comes of them, and the row's
// bounds. The bounds hold for the normal build; the sanitized one runs some
// ten times slower and keeps freed memory aside, so its bounds are wider.
struct BudgetRow {
  std::string Name;
  std::function<std::vector<QByteArray>()> Pictures;
  bool OneSource = false;  // one cache entry, one file
  int Loaded = 0;          // pictures that come out; the others are told
  int64_t DecodedPixels = 0;
  double MemoryMB = 0;  // the rise of the resident memory
  double CpuSeconds = 2;
  int64_t ReportLimit = 0;  // the account's, where not the program's own
};

// What decoding a picture of Pixels takes at most, and a margin for what
// the ways themselves allocate.
double DecodeMB(int64_t pixels) { return double(pixels * kbo::BytesPerPixel) / (1 << 20); }
constexpr double kMarginMB = 40;

std::vector<BudgetRow> BudgetRows() {
  namespace ri = raster_inputs;
  std::vector<BudgetRow> rows;
  const auto many = [](int count, const std::function<QByteArray(int)>& make) {
    std::vector<QByteArray> pictures;
    for (int i = 0; i < count; ++i) pictures.push_back(make(i));
    return pictures;
  };
  for (const QByteArray& format : ri::AcceptedFormats()) {
    const std::string f = format.toStdString();
    rows.push_back(
        {"Plain" + f, [format] { return std::vector{ri::Plain(format, 3, 2)}; }, true, 1, 6, kMarginMB});
    // Far past the picture's budget in every header: refused unread.
    rows.push_back({"Declaring30000" + f,
                    [format] { return std::vector{ri::Declaring(format, 30000, 30000)}; }, true, 0, 0,
                    kMarginMB});
    if (ri::Understating(format, 1, 1)) {
      // The reader states 1 x 1 or 16 x 16 and fills 4096 x 4096: decoded
      // once; past the budget, refused.
      rows.push_back({"Understating4096" + f,
                      [format] { return std::vector{*ri::Understating(format, 4096, 4096)}; }, true, 1,
                      4096 * 4096, DecodeMB(4096 * 4096) + kMarginMB});
      rows.push_back({"Understating8000" + f,
                      [format] { return std::vector{*ri::Understating(format, 8000, 8000)}; }, true, 0, 0,
                      kMarginMB});
    }
    // Work repeated over an ordinary picture: a JPEG of 1024 x 1024 that
    // passes over its pixels 3,000 times is refused; a PNG's 40 compressed
    // texts of 8 MB are never decompressed.
    if (format == "JPEG")
      rows.push_back({"Repeating" + f,
                      [format] { return std::vector{*ri::Repeating(format, 1024, 1024, 3000)}; }, true, 0, 0,
                      kMarginMB});
    if (format == "PNG")
      rows.push_back({"Repeating" + f, [format] { return std::vector{*ri::Repeating(format, 16, 16, 40)}; },
                      true, 1, 16 * 16, kMarginMB});
  }
  // One picture of 2048 x 2048 shown by 30 objects: one decode, through one
  // entry or file, or through 30 of equal bytes.
  const int64_t side = 2048;
  rows.push_back({"OnePictureManyViews",
                  [many] { return many(30, [](int) { return raster_inputs::Png(2048, 2048, 1); }); }, true,
                  30, side * side, DecodeMB(side * side) + kMarginMB});
  rows.push_back({"EqualBytesManySources",
                  [many] { return many(30, [](int) { return raster_inputs::Png(2048, 2048, 2); }); }, false,
                  30, side * side, DecodeMB(side * side) + kMarginMB});
  // Twelve GIF screens of about 2048 x 2048, each a different 40-byte file,
  // against a report budget of 16 million pixels: three fit, nine are told.
  rows.push_back(
      {"ManyScreens",
       [many] { return many(12, [](int i) { return *raster_inputs::Understating("GIF", 2048 + i, 2048); }); },
       false, 3, 16'000'000, DecodeMB(16'000'000) + kMarginMB, 2, 16'000'000});
  // A raster inside a vector picture counts the same.
  rows.push_back({"ScreenInAVectorPicture",
                  [] {
                    return std::vector{
                        raster_inputs::VectorHolding(*raster_inputs::Understating("GIF", 4096, 4096))};
                  },
                  true, 1, 4096 * 4096, DecodeMB(4096 * 4096) + kMarginMB});
  rows.push_back({"HugeRasterInAVectorPicture",
                  [] {
                    return std::vector{
                        raster_inputs::VectorHolding(raster_inputs::Declaring("PNG", 30000, 30000))};
                  },
                  true, 0, 0, kMarginMB});
  return rows;
}

class PictureBudget : public ::testing::TestWithParam<std::tuple<Way, BudgetRow>>, protected PictureWays {};

// Draws each picture as a page shows it.
void DrawAll(const std::vector<TPicture*>& pictures) {
  QImage target(64, 64, QImage::Format_RGB32);
  TCanvas canvas(&target);
  for (TPicture* picture : pictures)
    if (picture && picture->Graphic()) picture->Graphic()->Draw(&canvas, TRect(0, 0, 64, 64));
}

}  // namespace

TEST(PictureBudgetTable, CoversEveryFormatTheProgramReads) {
  for (const QByteArray& format : raster_inputs::AcceptedFormats())
    EXPECT_TRUE(raster_inputs::KnownFormats().contains(format)) << "no inputs are made for " << format.data();
}

TEST_P(PictureBudget, PicturesStayWithinTheirBounds) {
  const Way way = std::get<Way>(GetParam());
  const BudgetRow& row = std::get<BudgetRow>(GetParam());
  const std::vector<QByteArray> pictures = row.Pictures();
  kbo::TPixelAccount& account = Account(way);
  if (row.ReportLimit > 0) account.SetLimit(row.ReportLimit);

  const TResourceUse use;
  ASSERT_TRUE(use.Measures()) << "the resident memory's high-water mark cannot be reset";
  const std::vector<TPicture*> read = ReadAll(way, pictures, row.OneSource);
  DrawAll(read);
  const double cpu = use.CpuSecondsUsed(), memory = use.PeakGrowthMB();

  int loaded = 0;
  for (TPicture* picture : read) loaded += picture && !picture->Empty();
  EXPECT_EQ(loaded, row.Loaded);
  if (loaded < int(pictures.size())) {
    EXPECT_FALSE(Told(way).isEmpty()) << "a refused picture is told";
  }
  EXPECT_LE(account.DecodedPixels(), row.DecodedPixels);
  const bool sanitized = TResourceUse::Sanitized();
  EXPECT_LE(memory, sanitized ? 2 * row.MemoryMB + 64 : row.MemoryMB);
  EXPECT_LE(cpu, sanitized ? 10 * row.CpuSeconds : row.CpuSeconds);
}

namespace {

std::string BudgetRowName(const ::testing::TestParamInfo<std::tuple<Way, BudgetRow>>& row) {
  static const char* const ways[] = {"Template", "PictureCache", "Clipboard", "FileLink"};
  return std::string(ways[int(std::get<Way>(row.param))]) + std::get<BudgetRow>(row.param).Name;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(EachWayIn, PictureBudget,
                         ::testing::Combine(::testing::Values(Way::Template, Way::PictureCache,
                                                              Way::Clipboard, Way::FileLink),
                                            ::testing::ValuesIn(BudgetRows())),
                         BudgetRowName);

// ---------------------------------------------------------------------------
// Reading a template over another

namespace {

class PictureReload : public ::testing::Test, protected PictureWays {
 protected:
  // Three pictures of 1024 x 1024, different for each Seed.
  static std::vector<QByteArray> Pictures(int seed) {
    return {raster_inputs::Png(1024, 1024, seed), raster_inputs::Png(1024, 1024, seed + 1),
            raster_inputs::Png(1024, 1024, seed + 2)};
  }
  static int Shown(const std::vector<TPicture*>& pictures) {
    int shown = 0;
    for (TPicture* picture : pictures) shown += picture && !picture->Empty();
    return shown;
  }
};

}  // namespace

// The pictures a template read replaces are kept while it reads, so that
// those it reads again are not decoded anew; they are kept only for speed,
// and give up their room to the pictures of another template.
TEST_F(PictureReload, ATemplateReadOverAnotherSharesItsPicturesOrTakesTheirRoom) {
  constexpr int64_t picture = 1024 * 1024;
  kbo::TPixelAccount& account = *Report->PixelAccount();
  account.SetLimit(3 * picture + picture / 2);
  ASSERT_EQ(Shown(ReadAll(Way::Template, Pictures(1), false)), 3);
  ASSERT_EQ(account.Decodes(), 3);

  EXPECT_EQ(Shown(ReadAll(Way::Template, Pictures(1), false)), 3);
  EXPECT_EQ(account.Decodes(), 3) << "the same pictures read again are shared";

  EXPECT_EQ(Shown(ReadAll(Way::Template, Pictures(4), false)), 3);
  EXPECT_TRUE(Report->Errors().Text().isEmpty()) << Report->Errors().Text().toStdString();
  EXPECT_EQ(account.Decodes(), 6);
  EXPECT_EQ(account.Held(), 3 * picture);
}
