// What a file declares, against what loading it holds and costs: a prepared
// report holds no more pages than a run may make, however few bytes they
// take packed; a template's pictures are written back as they were read,
// never encoded again. Each row loads within 2 s of processor time and
// 256 MB, or is refused with a message that says why.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>

#include "model/io/kboGZip.h"
#include "model/io/kboGZipCompressor.h"
#include "model/objects/kboPictureView.h"
#include "pages/vector/lmf4.h"
#include "platform/graphics/kboPicture.h"
#include "tests/exception_message.h"
#include "tests/pages/prepared/preview_pages_fixture.h"
#include "tests/raster_inputs.h"
#include "tests/resource_use.h"

namespace {

// The bounds of a row, several times wider under the sanitizers, whose code
// runs slower and keeps freed memory aside for a while.
void ExpectWithinBounds(const TResourceUse& cost) {
  const bool sanitized = TResourceUse::Sanitized();
  EXPECT_LE(cost.CpuSecondsUsed(), sanitized ? 20 : 2);
  if (cost.Measures()) {
    EXPECT_LE(cost.PeakGrowthMB(), sanitized ? 2 * 256 + 64 : 256);
  }
}

QByteArray Packed(const QByteArray& text) {
  TMemoryStream plain(text), packed;
  kboGZipCompress(plain, packed, zcMax, QStringLiteral("1.kbv"));
  return packed.Data();
}

// A compressed prepared report whose element List holds Count copies of
// Child, packed as gzip members one after the other (as a file may be), so
// that the test never holds what it unpacks to.
QByteArray PackedReport(const QByteArray& list, const QByteArray& child, int64_t count) {
  constexpr int64_t kPerMember = 1 << 20;
  const QByteArray full = Packed(child.repeated(qsizetype(std::min(count, kPerMember))));
  QByteArray file = Packed("<?xml version=\"1.0\" encoding=\"utf-8\"?><preparedreport><" + list + ">");
  for (int64_t left = count; left > 0; left -= kPerMember)
    file += left >= kPerMember ? full : Packed(child.repeated(qsizetype(left)));
  return file + Packed("</" + list + "></preparedreport>");
}

class LoadingBounds : public PreviewPagesTest {};

TEST_F(LoadingBounds, APreparedReportHoldsNoMorePagesThanARunMayMake) {
  const kbo::Owned<TkboGZipCompressor> installed(kbo::Create<TkboGZipCompressor>(nullptr));
  const struct {
    const char* Name;
    QByteArray File;
    int MaxPages;
    const char* Refusal;  // null: the file loads
  } rows[] = {
      // 117 KB that unpack to ten million empty pages.
      {"ten million empty pages", PackedReport("previewpages", "<page0/>", 10'000'000), 100000,
       "The prepared report holds more than 100000 pages, the most a report may have"},
      {"ten million page numbers", PackedReport("logicalpagenumbers", "<page n=\"1\"/>", 10'000'000), 100000,
       "The prepared report holds more than 100000 pages, the most a report may have"},
      {"as many pages as a run may make", PackedReport("previewpages", "<page0/>", 1000), 1000, nullptr},
      {"one page more", PackedReport("previewpages", "<page0/>", 1001), 1000,
       "The prepared report holds more than 1000 pages, the most a report may have"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    report->EngineOptions()->SetMaxPages(row.MaxPages);
    TMemoryStream stream(row.File);
    const TResourceUse cost;
    const QString refusal = MessageOf<Exception>([&] {
      pages->LoadFromStream(stream, false);
      if (!row.Refusal) throw Exception(QString());
    });
    ExpectWithinBounds(cost);
    EXPECT_EQ(refusal, row.Refusal ? QString::fromUtf8(row.Refusal) : QString());
    if (!row.Refusal) {
      EXPECT_EQ(pages->Count(), row.MaxPages);
    }
  }
}

// An XBM of Side x Side pixels in 74 bytes: what it lacks of its bits reads
// as blank.
QByteArray Xbm(int side) {
  return QStringLiteral("#define p_width %1\n#define p_height %1\nstatic char p_bits[] = {0x01};\n")
      .arg(side)
      .toUtf8();
}

QByteArray Icon() {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::green);
  return raster_inputs::Encoded(image, "ICO");
}

TBitmap* RasterOf(TPicture* picture) {
  TGraphic* graphic = picture->Graphic();
  // The raster inside a vector picture: its one record's picture.
  if (auto* vector = kbo::As<TlmfImage>(graphic); vector && vector->Records()->Count() == 1)
    if (auto* graph = kbo::As<TlmfGraph>(vector->Records()->Items(0))) graphic = graph->Graph()->Graphic();
  return kbo::As<TBitmap>(graphic);
}

// Pictures in formats without a class of their own (an XBM, an icon), and
// rasters inside a vector picture, are written as they were read: saving
// and reading back a template, as a prepare does, costs their reading alone.
TEST_F(LoadingBounds, PicturesAreWrittenBackAsTheyWereRead) {
  const struct {
    const char* Name;
    QByteArray Bytes;
    bool InVector;
  } rows[] = {
      {"ten XBM pictures of 5792 x 5792", Xbm(5792), false},
      {"ten XBM pictures of 5792 x 5792 inside vector pictures", Xbm(5792), true},
      {"ten icons", Icon(), false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    TPicture raster;
    TMemoryStream bytes(row.Bytes);
    raster.LoadFromStream(bytes);
    TlmfImage vector;
    vector.SetWidth(50);
    vector.SetHeight(50);
    TlmfCanvas(&vector).StretchDraw(TRect(0, 0, 50, 50), raster.Graphic());
    for (int i = 0; i < 10; ++i) {
      auto* view = Make<TkboPictureView>(header, QStringLiteral("Picture%1").arg(i));
      view->Picture()->SetGraphic(row.InVector ? static_cast<TGraphic*>(&vector) : raster.Graphic());
    }
    const kbo::Owned<TTestReport> loaded(kbo::Create<TTestReport>(nullptr));
    const TResourceUse cost;
    TMemoryStream saved;
    report->SaveToStream(saved);
    saved.SetPosition(0);
    loaded->LoadFromStream(saved);
    ExpectWithinBounds(cost);
    for (int i = 0; i < 10; ++i) {
      SCOPED_TRACE(i);
      auto* view = kbo::As<TkboPictureView>(loaded->FindObject(QStringLiteral("Picture%1").arg(i)));
      ASSERT_NE(view, nullptr);
      const TBitmap* read = RasterOf(view->Picture());
      ASSERT_NE(read, nullptr);
      EXPECT_TRUE(read->SourceBytes() == row.Bytes)
          << "written as " << kbo::RasterFormatOf(read->SourceBytes()).constData();
      EXPECT_EQ(read->Width(), raster.Width());
      TObject::Free(kbo::As<TkboPictureView>(report->FindObject(QStringLiteral("Picture%1").arg(i))));
    }
  }
}

}  // namespace
