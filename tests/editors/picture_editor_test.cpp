#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "editors/picture/kboEditPicture.h"
#include "platform/graphics/kboPixelBudget.h"
#include "platform/ui/kboDialogs.h"
#include "tests/exception_message.h"
#include "tests/raster_inputs.h"

namespace {

// Picture holds a red image of that size.
void SetPicture(TPicture& picture, int width, int height) {
  auto* graphic = new TPortableNetworkGraphic;
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::red);
  graphic->SetImage(image);
  picture.TakeGraphic(graphic);
}

TEST(PictureEditorTest, StatusAndScaling) {
  TkboPictureEditorForm form;
  form.resize(400, 300);
  form.show();
  EXPECT_EQ(form.StatusBar->text(), QStringLiteral("Empty"));
  const struct {
    int Width, Height;
    const char* Status;
    bool Stretched;
  } cases[] = {{640, 480, "640 x 480", true}, {20, 10, "20 x 10", false}, {20, 4000, "20 x 4000", true}};
  for (const auto& c : cases) {
    TPicture picture;
    SetPicture(picture, c.Width, c.Height);
    form.Picture()->Assign(&picture);
    form.UpdateImage();
    EXPECT_EQ(form.StatusBar->text(), QLatin1String(c.Status));
    EXPECT_EQ(form.Stretched(), c.Stretched) << c.Status;
    const QSize shown = form.Image->pixmap().size();
    const QSize view = form.Box->viewport()->size();
    if (c.Stretched)
      EXPECT_TRUE(shown.width() <= view.width() && shown.height() <= view.height()) << c.Status;
    else
      EXPECT_EQ(shown, QSize(c.Width, c.Height));
  }
  form.ClearBClick();
  EXPECT_EQ(form.StatusBar->text(), QStringLiteral("Empty"));
}

TEST(PictureEditorTest, PastingTextShowsTheMessageAndKeepsThePicture) {
  TestDialogService dialogs;
  TkboPictureEditorForm form;
  TPicture picture;
  SetPicture(picture, 30, 20);
  form.Picture()->Assign(&picture);
  QApplication::clipboard()->setText(QStringLiteral("no picture"));
  form.PasteBClick();
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_EQ(dialogs.Messages[0].Text, QStringLiteral("Invalid image format"));
  EXPECT_EQ(form.Picture()->Width(), 30);

  QImage image(12, 8, QImage::Format_RGB32);
  image.fill(Qt::blue);
  QApplication::clipboard()->setImage(image);
  form.PasteBClick();
  EXPECT_EQ(form.Picture()->Width(), 12);
  EXPECT_EQ(form.StatusBar->text(), QStringLiteral("12 x 8"));
}

// A file is read whole before it replaces the picture: a file that claims
// a huge image is refused within Qt's allocation limit, a file of no
// picture format is refused, and the picture stays.
TEST(PictureEditorTest, BadFilesLeaveThePicture) {
  QTemporaryDir dir;
  // A PNG header claiming 60,000 x 60,000 pixels, with no data after it.
  const QByteArray huge = QByteArray::fromHex(
      "89504e470d0a1a0a0000000d49484452"
      "0000ea600000ea600806000000");
  const struct {
    const char* Name;
    QByteArray Bytes;
  } files[] = {{"huge.png", huge}, {"text.png", QByteArrayLiteral("no picture at all")}};
  for (const auto& f : files) {
    const QString path = dir.filePath(QLatin1String(f.Name));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(f.Bytes);
    file.close();
    TkboPictureEditorForm form;
    TPicture picture;
    SetPicture(picture, 30, 20);
    form.Picture()->Assign(&picture);
    EXPECT_FALSE(MessageOf<Exception>([&] { form.LoadFile(path); }).isEmpty()) << f.Name;
    EXPECT_EQ(form.Picture()->Width(), 30) << f.Name;
  }
  // A good file replaces it.
  const QString good = dir.filePath(QStringLiteral("good.png"));
  QImage(64, 48, QImage::Format_RGB32).save(good);
  TkboPictureEditorForm form;
  form.LoadFile(good);
  EXPECT_EQ(form.StatusBar->text(), QStringLiteral("64 x 48"));
}

// Where the dialog takes a picture from: a file, or the clipboard (another
// program's file image there, or an image this program put there).
enum class DialogWay { File, Paste };

struct DialogRow {
  std::string Name;
  QByteArray Bytes;  // the file's, or what another program offers as Type
  QByteArray Type;
  QImage Image;      // put on the clipboard by this program
  int64_t Limit;     // the dialog's account's
  int Width;         // of the picture after: kShownWidth where refused
  const char* Told;  // part of the message that refuses it, where it says why
};

constexpr int kShownWidth = 30;

void PrintTo(const DialogRow& row, std::ostream* os) { *os << row.Name; }
void PrintTo(DialogWay way, std::ostream* os) { *os << (way == DialogWay::File ? "File" : "Paste"); }

QImage Blank(int width, int height, QImage::Format format) {
  QImage image(width, height, format);
  image.fill(0);
  return image;
}

// Each raster format the program reads, read from a file and pasted as
// another program's bytes: plain; declaring a size past a picture's budget;
// larger than the room left in the report's; and a GIF's screen or an
// icon's embedded picture larger than the size the reader first states.
// Then images this program put on the clipboard, and an image offered only
// as SVG (which may name other files).
std::vector<std::tuple<DialogWay, DialogRow>> DialogRows() {
  namespace ri = raster_inputs;
  std::vector<DialogRow> bytes;
  for (const QByteArray& format : ri::AcceptedFormats()) {
    const std::string f = format.toStdString();
    const QByteArray type = "image/" + format.toLower();
    bytes.push_back({"Plain" + f, ri::Plain(format, 3, 2), type, {}, kbo::ReportPixelLimit, 3, nullptr});
    bytes.push_back({"Declaring30000" + f,
                     ri::Declaring(format, 30000, 30000),
                     type,
                     {},
                     kbo::ReportPixelLimit,
                     kShownWidth,
                     nullptr});
    bytes.push_back(
        {"OverTheReportsRoom" + f, ri::Plain(format, 3, 2), type, {}, 5, kShownWidth, "does not fit"});
    if (const auto screen = ri::Understating(format, 1200, 1000)) {
      bytes.push_back({"Understating" + f, *screen, type, {}, kbo::ReportPixelLimit, 1200, nullptr});
      bytes.push_back(
          {"UnderstatingOverTheReportsRoom" + f, *screen, type, {}, 1'000'000, kShownWidth, nullptr});
    }
  }
  std::vector<std::tuple<DialogWay, DialogRow>> rows;
  for (const DialogWay way : {DialogWay::File, DialogWay::Paste})
    for (const DialogRow& row : bytes) rows.emplace_back(way, row);
  const QByteArray svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\">"
      "<rect width=\"40\" height=\"40\" fill=\"#00ff00\"/></svg>";
  const DialogRow images[] = {
      {"ImageWithinTheBudget",
       {},
       {},
       Blank(12, 8, QImage::Format_RGB32),
       kbo::ReportPixelLimit,
       12,
       nullptr},
      // 7000 x 6000 pixels, held in 5 MB at a bit a pixel.
      {"ImageLargerThanAPicture",
       {},
       {},
       Blank(7000, 6000, QImage::Format_Mono),
       kbo::ReportPixelLimit,
       kShownWidth,
       "more than the 40 million"},
      {"ImageOverTheReportsRoom",
       {},
       {},
       Blank(300, 300, QImage::Format_RGB32),
       50'000,
       kShownWidth,
       "does not fit"},
      {"SvgBytes", svg, "image/svg+xml", Blank(40, 40, QImage::Format_RGB32), kbo::ReportPixelLimit,
       kShownWidth, "Invalid image format"},
  };
  for (const DialogRow& row : images) rows.emplace_back(DialogWay::Paste, row);
  return rows;
}

class PictureDialogBudget : public ::testing::TestWithParam<std::tuple<DialogWay, DialogRow>> {};

// What the dialog reads keeps to the pixel budget as a report's pictures
// do, and is charged to the dialog's account (the report's); a picture
// refused is told and the shown one stays.
TEST_P(PictureDialogBudget, PicturesKeepToThePixelBudget) {
  const auto& [way, row] = GetParam();
  TestDialogService dialogs;
  const auto account = std::make_shared<kbo::TPixelAccount>(row.Limit);
  TkboPictureEditorForm form;
  form.SetPixelAccount(account);
  TPicture shown;
  SetPicture(shown, kShownWidth, 20);
  form.Picture()->Assign(&shown);
  QString told;
  if (way == DialogWay::File) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(row.Bytes);
    file.close();
    try {
      form.LoadFile(path);
    } catch (const Exception& e) {
      told = e.Message();
    }
  } else {
    auto* mime = new QMimeData;
    if (!row.Image.isNull()) mime->setImageData(row.Image);
    if (!row.Type.isEmpty()) mime->setData(QString::fromLatin1(row.Type), row.Bytes);
    QApplication::clipboard()->setMimeData(mime);
    form.PasteBClick();
    ASSERT_LE(dialogs.Messages.size(), 1u);
    if (!dialogs.Messages.empty()) told = dialogs.Messages[0].Text;
  }
  EXPECT_EQ(form.Picture()->Width(), row.Width);
  if (row.Width == kShownWidth) {
    EXPECT_FALSE(told.isEmpty()) << "a refused picture is told";
    if (row.Told) {
      EXPECT_TRUE(told.contains(QLatin1String(row.Told))) << told.toStdString();
    }
    EXPECT_EQ(account->Held(), 0);
  } else {
    EXPECT_TRUE(told.isEmpty()) << told.toStdString();
    EXPECT_EQ(account->Held(), int64_t(form.Picture()->Width()) * form.Picture()->Height())
        << "the picture is charged to the dialog's account";
  }
}

std::string DialogRowName(const ::testing::TestParamInfo<std::tuple<DialogWay, DialogRow>>& row) {
  return (std::get<DialogWay>(row.param) == DialogWay::File ? "File" : "Paste") +
         std::get<DialogRow>(row.param).Name;
}

INSTANTIATE_TEST_SUITE_P(EachWayIn, PictureDialogBudget, ::testing::ValuesIn(DialogRows()), DialogRowName);

TEST(PictureEditorTest, CancelLeavesTheCallersPictureEvenAfterClear) {
  TestDialogService dialogs;
  TPicture picture;
  SetPicture(picture, 30, 20);
  for (const int answer : {int(mrCancel), int(mrOk)}) {
    dialogs.OnShowModal = [answer](QDialog& dialog) {
      dynamic_cast<TkboPictureEditorForm&>(dialog).ClearBClick();
      return answer;
    };
    EXPECT_EQ(kboEditPicture(picture, nullptr), answer == mrOk);
    EXPECT_EQ(picture.Empty(), answer == mrOk);
  }
  EXPECT_TRUE(TkboPictureEditorForm::FileFilter().contains(QStringLiteral("*.png")));
  // The SVG reader is installed here, but its files may name other files.
  EXPECT_FALSE(TkboPictureEditorForm::FileFilter().contains(QStringLiteral("svg")));
}

}  // namespace
