// The picture object: placing the picture (stretched, kept in proportion,
// centred, clipped), transparency, AutoSize, its data from a stream, a file
// or a blob field, and its difference text.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include "model/objects/kboPictureView.h"
#include "platform/kernel/kboClassBuilder.h"
#include "script/files/zq_ifileaccess.h"
#include "tests/model/test_doubles.h"
#include "tests/model/test_objects.h"
#include "tests/platform/canvas_testutil.h"

using kbotest::Surface;

namespace {

// Encodes a w x h image of one colour as PNG bytes, the form in which a stream, file or blob field
// delivers it. PNG is lossless, so drawn colours can be compared exactly.
QByteArray Png(int w, int h, QColor color = Qt::red) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Reads allowed anywhere: these tests are about the picture, not about the
// file policy its link goes through.
class TAnyRead : public TzqFileAccessPolicy {
 public:
  // Script and path play no part, but any kind of access other than reading is still refused.
  bool Allows(const TzqScript*, const QString&, TzqFileAccessKind kind) override {
    return kind == TzqFileAccessKind::Read;
  }
};

// Records where pictures go instead of drawing them.
class TPictureLog : public TCanvas {
 public:
  // Only this call is recorded, so the placement test relies on the view sending its picture
  // through StretchDraw.
  void StretchDraw(const TRect& r, TGraphic*) override { Rects.push_back(r); }
  std::vector<TRect> Rects;
};

class PictureView : public ::testing::Test {
 protected:
  // The view has no owner, so TearDown has to free it.
  void SetUp() override { view = kbo::Create<TkboPictureView>(nullptr); }
  void TearDown() override { TObject::Free(view); }
  void Load(const QByteArray& bytes) {
    TMemoryStream in(bytes);
    // Zero means loaded. A failed ASSERT leaves only this helper; the calling test goes on with
    // whatever picture the view then has.
    ASSERT_EQ(view->LoadPictureFromStream(in, true), 0);
  }
  TkboPictureView* view = nullptr;
};

// A dataset whose field "Logo" is a blob holding Bytes.
class TBlobDataSet : public TTestDataSet {
  KBO_CLASS(TBlobDataSet, TTestDataSet)
 public:
  using TTestDataSet::TTestDataSet;
  bool IsBlobField(const QString& fieldName) override { return fieldName == QStringLiteral("Logo"); }
  void AssignBlobTo(const QString&, TObject* target) override {
    // The target must be a blob stream. Bytes go over unchecked, so a test can hand the view data
    // that is no picture.
    kbo::As<TkboBlobStream>(target)->Stream.WriteBuffer(Bytes);
  }
  QByteArray Bytes;
};

KBO_CLASS_INFO(TBlobDataSet, c) {}

// A picture view in a band of a page of a test report.
class PictureInReport : public ::testing::Test {
 protected:
  void SetUp() override {
    report = kbo::Create<TTestReport>(nullptr);
    // Each object is the owner of the next: report, page, band, view. Freeing the report therefore
    // frees them all, and as TearDown runs before the members are destroyed, the factories still
    // exist at that point.
    view = kbo::Create<TkboPictureView>(kbo::Create<TTestBand>(kbo::Create<TkboPage>(report)));
  }
  void TearDown() override { TObject::Free(report); }
  TTestFactories factories;
  TTestReport* report = nullptr;
  TkboPictureView* view = nullptr;
};

}  // namespace

// In proportion, the smaller of the two scales counts: 100 x 50 in 200 x 200 allows 2 and 4, so
// the picture becomes 200 x 100, and centring moves it down (200 - 100) / 2 = 50. At its own size
// it is centred at (200 - 100) / 2 = 50 and (200 - 50) / 2 = 75. The proportion flag changes
// nothing unless the picture is stretched, and centring nothing once it fills the view.
TEST_F(PictureView, ThePictureIsPlacedByStretchAspectAndCentre) {
  struct Case {
    const char* what;
    bool stretched, keepAspect, center;
    int pw, ph;
    TRect rect;
  };
  // The view covers (0, 0, 200, 200).
  const Case cases[] = {
      {"stretched, in proportion, centred", true, true, true, 100, 50, {0, 50, 200, 150}},
      {"stretched, in proportion", true, true, false, 100, 50, {0, 0, 200, 100}},
      {"tall, in proportion, centred", true, true, true, 50, 100, {50, 0, 150, 200}},
      {"stretched to the view", true, false, true, 100, 50, {0, 0, 200, 200}},
      {"own size", false, true, false, 100, 50, {0, 0, 100, 50}},
      {"own size, centred", false, true, true, 100, 50, {50, 75, 150, 125}},
  };
  view->SetBounds(0, 0, 200, 200);
  for (const Case& c : cases) {
    Load(Png(c.pw, c.ph));
    view->SetStretched(c.stretched);
    view->SetKeepAspectRatio(c.keepAspect);
    view->SetCenter(c.center);
    TPictureLog log;
    view->Draw(&log, 1, 1, 0, 0);
    // An ASSERT, because the next line indexes the first rectangle.
    ASSERT_EQ(log.Rects.size(), 1u) << c.what;
    EXPECT_EQ(log.Rects[0], c.rect) << c.what;
  }
}

TEST_F(PictureView, AtItsOwnSizeThePictureIsClippedToTheView) {
  Load(Png(100, 50));
  view->SetStretched(false);
  view->SetBounds(10, 10, 30, 20);
  Surface s(120, 80);
  view->Draw(s.Canvas.get(), 1, 1, 0, 0);
  // The picture would reach to (110, 60), but the view ends at 10 + 30 = 40 and 10 + 20 = 30.
  EXPECT_EQ(s.Ink({0, 0, 120, 80}), TRect(10, 10, 40, 30));
  // A clip left on the canvas would cut off whatever is drawn after this view.
  EXPECT_FALSE(s.Canvas->Clipping());
}

// The picture is one red and one blue pixel. Making blue transparent lets the lime canvas show on
// the right, giving "rg"; making red transparent gives "gb". With clNone no pixel is left out,
// even though Transparent is on.
TEST_F(PictureView, TheTransparentColourLetsWhatIsUnderShow) {
  QImage image(2, 1, QImage::Format_RGB32);
  image.setPixel(0, 0, qRgb(255, 0, 0));
  image.setPixel(1, 0, qRgb(0, 0, 255));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  Load(bytes);
  view->SetBounds(0, 0, 2, 1);
  // Frame lines would cover a view of only 2 x 1 pixels.
  view->Frame()->SetTyp({});
  struct Case {
    bool transparent;
    TColor color;
    const char* rows;
  };
  // The canvas is lime ('g') before the view draws.
  const Case cases[] = {
      {false, clBlue, "rb\n"}, {true, clBlue, "rg\n"}, {true, clRed, "gb\n"}, {true, clNone, "rb\n"}};
  for (const Case& c : cases) {
    view->SetTransparent(c.transparent);
    view->SetTransparentColor(c.color);
    Surface s(2, 1);
    s.Image.fill(QColor(0, 255, 0));
    view->Draw(s.Canvas.get(), 1, 1, 0, 0);
    EXPECT_EQ(s.Rows(), QString::fromLatin1(c.rows)) << c.transparent << " " << c.color;
  }
}

TEST_F(PictureView, AutoSizeTakesThePictureSizeWithoutTheWriters) {
  view->SetBounds(0, 0, 30, 40);
  view->SetAutoSize(true);
  EXPECT_EQ(view->Width(), 30);  // nothing to take from an empty picture
  EXPECT_EQ(view->Height(), 40);
  view->SetIsDesigning(true);
  // Sizing is forbidden while designing, yet the view must still take the picture's 12 x 7, so
  // AutoSize has to set the size by a way that this restriction does not stop.
  view->SetRestrictions({rfDontSize});
  Load(Png(12, 7));
  EXPECT_EQ(view->Width(), 12);
  EXPECT_EQ(view->Height(), 7);
  // Loading marks the picture as changed, the flag that Diff clears once the picture is cached.
  EXPECT_TRUE(view->IsPictureChanged());
}

TEST_F(PictureView, LoadingFromAStreamAnswersZeroOrTheInvalidArgumentNumber) {
  TMemoryStream zeros(QByteArray(100, '\0'));
  // The result is compared with the decimal number 80070057, not with a hexadecimal one.
  EXPECT_EQ(view->LoadPictureFromStream(zeros, true), 80070057);
  EXPECT_EQ(view->Picture()->Graphic(), nullptr);

  // Read from the current position when not from the start.
  const QByteArray png = Png(3, 3);
  TMemoryStream tail(QByteArray("junk") + png);
  tail.SetPosition(4);
  EXPECT_EQ(view->LoadPictureFromStream(tail, false), 0);
  EXPECT_EQ(view->Picture()->Width(), 3);
  tail.SetPosition(4);
  // Reading from the start ignores the position and meets "junk" first. The failed load also drops
  // the 3 x 3 picture loaded just before.
  EXPECT_EQ(view->LoadPictureFromStream(tail, true), 80070057);
  EXPECT_EQ(view->Picture()->Graphic(), nullptr);
}

TEST_F(PictureView, FileLinkLoadsRegularFilesOnly) {
  TAnyRead anyRead;
  // The policy holds for as long as this object lives. It is declared after anyRead and so
  // destroyed before it, which keeps the installed pointer valid.
  const TzqFileAccessInstallation installed(&anyRead);
  QTemporaryDir dir;
  const QString png = dir.filePath(QStringLiteral("logo.png"));
  QFile file(png);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(Png(5, 4));
  file.close();
  const QString fifo = dir.filePath(QStringLiteral("pipe"));
  // Nothing ever writes to this pipe, so a view that opened it for reading would hang the test.
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

  view->SetFileLink(png);
  view->GetData();
  EXPECT_EQ(view->Picture()->Width(), 5);
  // A missing file and a named pipe (which would block) empty the picture.
  for (const QString& name : {dir.filePath(QStringLiteral("missing.png")), fifo, dir.path()}) {
    // A picture is loaded first, so that finding none afterwards proves GetData emptied it. The
    // last name is a directory.
    Load(Png(2, 2));
    view->SetFileLink(name);
    view->GetData();
    EXPECT_EQ(view->Picture()->Graphic(), nullptr) << name.toStdString();
  }
}

// The report gives 7 for Id, so the link ending in /[Id].png opens 7.png.
TEST_F(PictureInReport, TheFileNameComesFromBracketedExpressionsAndABlobFieldIsTheOtherSource) {
  TAnyRead anyRead;
  const TzqFileAccessInstallation installed(&anyRead);
  QTemporaryDir dir;
  QFile file(dir.filePath(QStringLiteral("7.png")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(Png(7, 7));
  file.close();
  report->SetCalc(QStringLiteral("Id"), Variant(7));
  view->SetFileLink(dir.path() + QStringLiteral("/[Id].png"));
  view->GetData();
  EXPECT_EQ(view->Picture()->Width(), 7);
  // The link keeps its brackets, so each GetData can work out the name anew.
  EXPECT_EQ(view->FileLink(), dir.path() + QStringLiteral("/[Id].png"));

  auto* data = kbo::Create<TBlobDataSet>(report);
  data->Bytes = Png(6, 2, Qt::blue);
  // With the link emptied, the view reads the dataset's field instead.
  view->SetFileLink(QString());
  view->SetDataSet(data);
  view->SetDataField(QStringLiteral("Logo"));
  view->GetData();
  EXPECT_EQ(view->Picture()->Width(), 6);
  data->Bytes = "broken";
  view->GetData();
  // Bytes that are no picture empty the view rather than leaving the previous record's picture in
  // place.
  EXPECT_EQ(view->Picture()->Graphic(), nullptr);
  // Not a blob field: the picture stays.
  data->Bytes = Png(5, 5);
  view->SetDataField(QStringLiteral("Logo"));
  // This loads the 5 x 5 picture that has to survive the switch to a field that is no blob.
  view->GetData();
  view->SetDataField(QStringLiteral("Name"));
  view->GetData();
  EXPECT_EQ(view->Picture()->Width(), 5);
}

// The view's transparency is still at its default here and differs from that of ref, yet the first
// Diff ends with the index. Transparency is thus measured against the default, not against ref.
TEST_F(PictureInReport, AChangedPictureIsCachedOnceAndTheIndexAlwaysWritten) {
  auto* ref = kbo::Create<TkboPictureView>(nullptr);
  ref->SetTransparent(true);
  ref->SetTransparentColor(clRed);
  auto* pages = static_cast<TTestPreviewPages*>(report->PreviewPages());

  TMemoryStream in(Png(2, 2));
  view->LoadPictureFromStream(in, true);
  view->SetImageIndex(3);
  const QByteArray first = view->Diff(ref);
  EXPECT_TRUE(first.startsWith("  ")) << first.constData();
  EXPECT_TRUE(first.endsWith(" ImageIndex=\"3\"")) << first.constData();
  view->Diff(ref);
  // The first Diff hands the picture to the preview pages and clears the changed flag, so the
  // second one adds nothing.
  EXPECT_EQ(pages->Calls.count(QStringLiteral("AddPicture")), 1);
  EXPECT_FALSE(view->IsPictureChanged());

  // Transparency is written whenever it is not the default.
  view->SetTransparent(true);
  view->SetTransparentColor(clRed);
  // Both views now have the same transparency and it is written all the same. 255 is clRed as a
  // number.
  EXPECT_TRUE(view->Diff(ref).endsWith(" ImageIndex=\"3\" Transparent=\"1\" TransparentColor=\"255\""));
  EXPECT_EQ(view->GetDescription(), QStringLiteral("Picture object"));
  TObject::Free(ref);
}

TEST_F(PictureView, TheTemplateKeepsThePictureBytesWhileThePictureIsStored) {
  const QByteArray png = Png(9, 3);
  Load(png);
  view->SetImageIndex(4);
  TMemoryStream saved;
  view->SaveToStream(saved);
  // A template carries the picture itself, so the index set above is left out.
  EXPECT_FALSE(saved.Data().contains("ImageIndex"));
  saved.SetPosition(0);
  auto* copy = kbo::Create<TkboPictureView>(nullptr);
  copy->LoadFromStream(saved);
  ASSERT_NE(copy->Picture()->Graphic(), nullptr);
  TMemoryStream bytes;
  copy->Picture()->Graphic()->SaveToStream(bytes);
  // The bytes match exactly, so the picture was kept as loaded and not encoded again.
  EXPECT_EQ(bytes.Data(), png);

  // The prepared pages write the index instead of the picture.
  view->SetPictureStored(false);
  view->SetImageIndexStored(true);
  TMemoryStream indexed;
  view->SaveToStream(indexed);
  EXPECT_TRUE(indexed.Data().contains("ImageIndex=\"4\""));
  EXPECT_FALSE(indexed.Data().contains("Picture.PropData")) << indexed.Data().constData();
  // Finding the property name in the first stream shows that its absence from the second one means
  // something.
  EXPECT_TRUE(saved.Data().contains("Picture.PropData")) << saved.Data().left(200).constData();
  TObject::Free(copy);
}

// An empty picture must leave no mark on a printed page, while the designer needs something to
// see.
TEST_F(PictureView, AnEmptyPictureShowsThePaletteImageOnlyWhileDesigning) {
  view->SetBounds(0, 0, 30, 30);
  Surface printed(30, 30);
  view->Draw(printed.Canvas.get(), 1, 1, 0, 0);
  EXPECT_TRUE(printed.Ink({0, 0, 30, 30}).IsEmpty());
  view->SetIsDesigning(true);
  Surface designed(30, 30);
  view->Draw(designed.Canvas.get(), 1, 1, 0, 0);
  const TRect ink = designed.Ink({0, 0, 30, 30});
  EXPECT_FALSE(ink.IsEmpty());
  // The image keeps at least 1 pixel from the left edge and 2 from the top.
  EXPECT_GE(ink.Left, 1);
  EXPECT_GE(ink.Top, 2);
}
