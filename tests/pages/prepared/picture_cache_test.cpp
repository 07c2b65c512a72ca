// The picture cache: entries read back as exactly their own bytes, the
// storage modes and their files, the XML form with its hex text, and the
// vector picture found by its signature.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "model/objects/kboPictureView.h"
#include "model/xml/kboXML.h"
#include "pages/prepared/kboPictureCache.h"
#include "pages/vector/lmf4.h"
#include "tests/pages/prepared/png_testutil.h"

namespace {

// A picture view holding a PNG picture of the given size.
TkboPictureView* ViewOf(int w, int h) {
  // The caller owns the view and has to free it. Png also colours a picture by its size, so views
  // of different sizes hold different bytes.
  auto* view = kbo::Create<TkboPictureView>(nullptr);
  TMemoryStream in(Png(w, h));
  view->LoadPictureFromStream(in, true);
  return view;
}

QByteArray SavedGraphic(TkboPictureView* view) {
  TMemoryStream out;
  view->Picture()->Graphic()->SaveToStream(out);
  return out.Data();
}

// The parameter is the storage mode: true keeps the streams in files, false in memory. Each test
// runs once in both modes with the same three pictures.
class PictureCache : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // Folder and mode are set before any picture is added, because the first stream fixes them.
    cache.SetTempDir(dir.path());
    cache.SetUseFileCache(GetParam());
    // The pictures measure 10 x 5, 20 x 10 and 30 x 15, so a width alone tells which one came
    // back.
    for (int i = 1; i <= 3; ++i) views.push_back(ViewOf(10 * i, 5 * i));
  }
  void TearDown() override {
    for (TkboPictureView* v : views) TObject::Free(v);
  }
  QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files); }
  // Declared before the cache and so destroyed after it: the folder still exists when the cache
  // removes its files.
  QTemporaryDir dir;
  TkboPictureCache cache;
  std::vector<TkboPictureView*> views;
};

}  // namespace

TEST_P(PictureCache, IndicesCountFromOneAndAnEntryReadsOnlyItsOwnBytes) {
  for (TkboPictureView* v : views) cache.AddPicture(v);
  EXPECT_EQ(views[0]->ImageIndex(), 1);
  EXPECT_EQ(views[2]->ImageIndex(), 3);
  // All three pictures share one stream, hence a single file in file mode and none in memory mode.
  EXPECT_EQ(Files().size(), GetParam() ? 1 : 0);

  auto* target = kbo::Create<TkboPictureView>(nullptr);
  target->SetImageIndex(2);
  cache.GetPicture(target);
  EXPECT_EQ(target->Picture()->Width(), 20);
  EXPECT_EQ(SavedGraphic(target), SavedGraphic(views[1]));  // the third picture's bytes stay out
  // Valid indices run from 1 to 3. The view still holds picture 2 when index 0 is tried, so a null
  // graphic shows that GetPicture empties the view instead of leaving the old picture.
  for (int none : {0, 4, -1}) {
    target->SetImageIndex(none);
    cache.GetPicture(target);
    EXPECT_EQ(target->Picture()->Graphic(), nullptr) << none;
  }

  // A bare graphic, and loading one back.
  TPortableNetworkGraphic graphic;
  // A value that no entry has: after the call with null, it shows that the index was not written.
  int index = 99;
  cache.AddGraphic(nullptr, index);
  EXPECT_EQ(index, 99);
  // Bytes equal to an entry's are that entry.
  cache.AddGraphic(views[0]->Picture()->Graphic(), index);
  EXPECT_EQ(index, 1);
  TBitmap other(7, 3);
  cache.AddGraphic(&other, index);
  // The repeated graphic added no entry, so the new bitmap becomes the fourth.
  EXPECT_EQ(index, 4);
  EXPECT_NE(cache.LoadGraphic(&graphic, 4), nullptr);
  EXPECT_EQ(graphic.Width(), 7);
  EXPECT_EQ(cache.LoadGraphic(&graphic, 5), nullptr);
  TObject::Free(target);
}

TEST_P(PictureCache, AViewWithoutAPictureGetsIndexZeroAndNoEntry) {
  auto* empty = kbo::Create<TkboPictureView>(nullptr);
  // A nonzero start value, so that the 0 checked below has to come from AddPicture.
  empty->SetImageIndex(5);
  cache.AddPicture(empty);
  EXPECT_EQ(empty->ImageIndex(), 0);
  EXPECT_EQ(cache.Count(), 0);
  EXPECT_EQ(cache.StreamCount(), 0);
  TObject::Free(empty);
}

TEST_P(PictureCache, TheModeAndFolderAreFixedByTheFirstStream) {
  cache.AddPicture(views[0]);
  QTemporaryDir other;
  // Both setters run after the first stream was opened and must have no effect: the getters keep
  // answering the old values and the second picture writes nothing to the other folder.
  cache.SetTempDir(other.path());
  cache.SetUseFileCache(!GetParam());
  cache.AddPicture(views[1]);
  EXPECT_EQ(cache.UseFileCache(), GetParam());
  EXPECT_EQ(cache.TempDir(), dir.path());
  EXPECT_TRUE(QDir(other.path()).entryList(QDir::Files).isEmpty());
}

TEST_P(PictureCache, APastTheThresholdStreamOpensANewOneAndClearRemovesEveryFile) {
  // Every PNG is longer than 10 bytes, so each picture takes its stream past the threshold and the
  // next one opens another: three pictures, three streams.
  cache.SetStreamThreshold(10);
  for (TkboPictureView* v : views) cache.AddPicture(v);
  EXPECT_EQ(cache.StreamCount(), 3);
  EXPECT_EQ(Files().size(), GetParam() ? 3 : 0);
  auto* target = kbo::Create<TkboPictureView>(nullptr);
  for (int i = 1; i <= 3; ++i) {
    target->SetImageIndex(i);
    cache.GetPicture(target);
    EXPECT_EQ(target->Picture()->Width(), 10 * i);
  }
  TObject::Free(target);
  cache.Clear();
  EXPECT_EQ(cache.Count(), 0);
  EXPECT_TRUE(Files().isEmpty());
  // The cache starts again, in the same mode.
  cache.AddPicture(views[0]);
  EXPECT_EQ(views[0]->ImageIndex(), 1);
}

TEST_P(PictureCache, SavedEntriesLoadIntoEitherMode) {
  // The low threshold puts the two entries in separate streams, so saving has to collect them from
  // both.
  cache.SetStreamThreshold(10);
  cache.AddPicture(views[0]);
  cache.AddPicture(views[1]);
  TkboXMLItem root;
  // Saving replaces what the item held: the count below is 2, not 3.
  root.Add("stale");
  cache.SaveToXML(&root);
  ASSERT_EQ(root.Count(), 2);
  EXPECT_EQ(root.Items(0)->Name(), "item");
  EXPECT_EQ(root.Items(0)->Prop("stream"), SavedGraphic(views[0]).toHex().toUpper());

  for (bool fileMode : {false, true}) {
    TkboPictureCache loaded;
    // In file mode this cache writes to the same folder as the fixture's cache, so their files
    // must not disturb each other.
    loaded.SetTempDir(dir.path());
    loaded.SetUseFileCache(fileMode);
    loaded.AddPicture(views[2]);  // cleared by the load
    loaded.LoadFromXML(&root);
    EXPECT_EQ(loaded.Count(), 2);
    auto* target = kbo::Create<TkboPictureView>(nullptr);
    target->SetImageIndex(1);
    loaded.GetPicture(target);
    EXPECT_EQ(SavedGraphic(target), SavedGraphic(views[0]));
    TObject::Free(target);
  }
  // The loaded caches ended with their loop rounds and took their files along. At most the two
  // files of the fixture's own cache are left.
  EXPECT_TRUE(Files().size() <= (GetParam() ? 2u : 0u));
}

TEST_P(PictureCache, AnUnchangedPictureOnManyPagesIsAddedOnce) {
  // The view adds its picture through the prepared pages only when it
  // changed: the index it got stays on every later page.
  TkboPictureView* logo = views[0];
  // Only the first round finds the picture changed. Resetting the flag keeps the later rounds from
  // adding it again.
  for (int page = 0; page < 5; ++page)
    if (logo->IsPictureChanged()) {
      cache.AddPicture(logo);
      logo->SetPictureChanged(false);
    }
  EXPECT_EQ(cache.Count(), 1);
  EXPECT_EQ(logo->ImageIndex(), 1);
}

// A graphic read again (a logo on every page) comes decoded from the cache:
// each view still gets a graphic of its own with the entry's picture, and
// nothing decoded outlives the entries it came from.
TEST_P(PictureCache, AGraphicReadAgainIsEachViewsOwnAndGoesWithItsEntry) {
  for (TkboPictureView* v : views) cache.AddPicture(v);
  std::vector<TkboPictureView*> back;
  // Index 2 is read twice in a row and once more after another entry, so both an immediate and a
  // later repeat are covered.
  for (int index : {2, 2, 3, 2, 1}) {
    back.push_back(kbo::Create<TkboPictureView>(nullptr));
    back.back()->SetImageIndex(index);
    cache.GetPicture(back.back());
    EXPECT_EQ(SavedGraphic(back.back()), SavedGraphic(views[size_t(index - 1)])) << index;
  }
  EXPECT_NE(back[0]->Picture()->Graphic(), back[1]->Picture()->Graphic());
  // Freeing one view must not take the picture from another view of the same entry.
  TObject::Free(back[0]);
  EXPECT_EQ(back[1]->Picture()->Width(), 20);

  cache.Clear();
  cache.AddPicture(views[2]);
  // Index 1 was the 10 wide picture before Clear and is the 30 wide one now. A decoded graphic
  // kept from the old entry would show up as width 10.
  back[1]->SetImageIndex(1);
  cache.GetPicture(back[1]);
  EXPECT_EQ(back[1]->Picture()->Width(), 30);
  // Starts at 1 because the first view was freed above.
  for (size_t i = 1; i < back.size(); ++i) TObject::Free(back[i]);
}

INSTANTIATE_TEST_SUITE_P(Modes, PictureCache, ::testing::Values(false, true),
                         [](const auto& mode) { return mode.param ? "Files" : "Memory"; });

TEST(PictureCacheFiles, AFolderThatCannotHoldFilesRaisesOnAdding) {
  TkboPictureCache cache;
  cache.SetTempDir(QStringLiteral("/nonexistent/kbo"));
  cache.SetUseFileCache(true);
  auto* view = ViewOf(2, 2);
  // The file is created while adding, so the error comes from here and not from the setters, and
  // no entry is left behind.
  EXPECT_THROW(cache.AddPicture(view), EFCreateError);
  EXPECT_EQ(cache.Count(), 0);
  TObject::Free(view);
}

TEST(PictureCacheFiles, DestructionRemovesTheFiles) {
  QTemporaryDir dir;
  auto* view = ViewOf(2, 2);
  {
    TkboPictureCache cache;
    // The folder ends in a slash here, unlike in the fixture; the file lands directly in it either
    // way.
    cache.SetTempDir(dir.path() + u'/');
    cache.SetUseFileCache(true);
    cache.AddPicture(view);
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith(QStringLiteral("kbPic")));
  }
  // The inner block has ended the cache's life by now, without a call to Clear.
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
  TObject::Free(view);
}

TEST(PictureCacheStreams, TheEndLimitBoundsSizeSeekToEndAndReads) {
  TkboMemoryStream stream;
  stream.WriteBuffer(QByteArray("0123456789"));
  stream.SetPosition(2);
  stream.SetEndLimit(6);
  EXPECT_EQ(stream.Seek(0, soEnd), 6);
  EXPECT_EQ(stream.Position(), 2);  // the seek to the end did not move
  EXPECT_EQ(stream.Size(), 6);
  // Reading goes from position 2 up to the limit 6 and gives four bytes, although the stream holds
  // ten.
  EXPECT_EQ(stream.ReadAll(), QByteArray("2345"));
  // Only a seek by 0 from the end is answered with the limit. This one counts from the real end:
  // 10 - 1 = 9.
  EXPECT_EQ(stream.Seek(-1, soEnd), 9);  // other seeks are the stream's own
  // A limit of 0 means no limit, so the full size is back.
  stream.SetEndLimit(0);
  EXPECT_EQ(stream.Size(), 10);
}

TEST(PictureCacheHex, StreamToHexAndBack) {
  TMemoryStream bytes(QByteArray("\x00\x01\xAB\xFFz", 5));
  // Conversion starts at the current position and takes three bytes: the leading zero byte and the
  // final z stay out.
  bytes.SetPosition(1);
  QByteArray text;
  kboStreamToHex(bytes, 3, text);
  EXPECT_EQ(text, "01ABFF");

  struct Case {
    const char* what;
    QByteArray text;
    QByteArray bytes;
  };
  // Byte arrays with zeros in them are given their length, since a plain string would end at the
  // first zero. In "41G24243" the pair 41 gives A, G2 fails, and that pair and the two after it
  // become zeros, so the length stays 4.
  const Case cases[] = {
      {"either case", "abCD01", QByteArray("\xAB\xCD\x01", 3)},
      {"odd length loses its last digit", "ABC", QByteArray("\xAB", 1)},
      {"a stray character: zeros from there", "41G24243", QByteArray("A\0\0\0", 4)},
      {"a stray low digit", "414x4243", QByteArray("A\0\0\0", 4)},
      {"empty", "", QByteArray()},
  };
  for (const Case& c : cases) {
    TMemoryStream out;
    // The byte already in the stream shows that the conversion appends and does not clear first.
    out.WriteBuffer(QByteArray("#"));
    kboHexToStream(c.text, out);
    EXPECT_EQ(out.Data(), "#" + c.bytes) << c.what;
  }
}

namespace {

// A vector picture of one record.
void DrawSmallVector(TlmfImage& image) {
  image.SetWidth(40);
  image.SetHeight(20);
  TlmfCanvas canvas(&image);
  canvas.Rectangle(0, 0, 5, 5);
}

}  // namespace

// The views of one entry share its records: no view holds a copy.
TEST(PictureCacheVector, ViewsOfOneVectorEntryShareItsRecords) {
  const kbo::Owned<TkboPictureView> view(kbo::Create<TkboPictureView>(nullptr));
  TlmfImage image;
  DrawSmallVector(image);
  view->Picture()->SetGraphic(&image);
  TkboPictureCache cache;
  cache.AddPicture(view.get());
  std::vector<kbo::Owned<TkboPictureView>> views;
  for (int i = 0; i < 3; ++i) {
    views.emplace_back(kbo::Create<TkboPictureView>(nullptr));
    views.back()->SetImageIndex(1);
    cache.GetPicture(views.back().get());
    // The lambda below uses the result of this cast unchecked, so the test has to stop here if the
    // graphic is of another class.
    ASSERT_NE(kbo::As<TlmfImage>(views.back()->Picture()->Graphic()), nullptr);
  }
  const auto records = [&](size_t i) {
    return kbo::As<TlmfImage>(views[i]->Picture()->Graphic())->Records();
  };
  // This compares the record lists themselves, not their contents: equal lists in separate copies
  // would fail.
  EXPECT_EQ(records(0), records(1));
  EXPECT_EQ(records(0), records(2));
  EXPECT_EQ(records(0)->Count(), image.Records()->Count());
}

TEST(PictureCacheVector, AVectorPictureIsCachedAndRecognisedByItsSignature) {
  auto* view = kbo::Create<TkboPictureView>(nullptr);
  TlmfImage image;
  DrawSmallVector(image);
  view->Picture()->SetGraphic(&image);
  auto* back = kbo::Create<TkboPictureView>(nullptr);
  TkboPictureCache cache;
  cache.AddPicture(view);
  // Adding the same view again must leave its picture readable as entry 1.
  cache.AddPicture(view);
  back->SetImageIndex(1);
  cache.GetPicture(back);
  // The receiving view was never told which graphic class to expect, so the class has to be found
  // from the cached data.
  auto* loaded = kbo::As<TlmfImage>(back->Picture()->Graphic());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Records()->Count(), image.Records()->Count());
  TObject::Free(back);
  TObject::Free(view);
}
