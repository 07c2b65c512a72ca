#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>

#include "editors/picture/kboEditPicture.h"
#include "platform/ui/kboDialogs.h"
#include "tests/exception_message.h"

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
