// A picture through a whole run: embedded in the template and read again
// through a file link on every row, copied to the prepared pages, kept in
// their picture cache, shown on every page, and the template saved and
// reloaded around the run. Equal bytes are one cache entry and one decode.
#include <QFile>
#include <QTemporaryDir>

#include "model/objects/kboPictureView.h"
#include "pages/prepared/kboPictureCache.h"
#include "platform/graphics/kboCanvas.h"
#include "platform/graphics/kboPixelBudget.h"
#include "platform/io/kboStreams.h"
#include "script/files/zq_ifileaccess.h"
#include "tests/engine/engine_fixture.h"

namespace {

// A GIF whose screen of 2048 x 2048 its reader fills, from 40 bytes.
QByteArray GifScreen() {
  return QByteArray::fromHex("474946383961000800088000") + QByteArray::fromHex("00ff0000000000") + ',' +
         QByteArray::fromHex("00000000010001000002024401003b");
}

class TReadsAllowed : public TzqFileAccessPolicy {
 public:
  bool Allows(const TzqScript*, const QString&, TzqFileAccessKind kind) override {
    return kind == TzqFileAccessKind::Read;
  }
};

class EnginePictures : public EngineTest, public ::testing::WithParamInterface<bool> {};

}  // namespace

TEST_P(EnginePictures, APictureIsDecodedOnceThroughRowsCopiesPagesAndReloads) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("screen.gif"));
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(GifScreen());
  out.close();
  TReadsAllowed reads;
  const TzqFileAccessInstallation installed(&reads);
  const std::shared_ptr<kbo::TPixelAccount> account = report->PixelAccount();
  report->EngineOptions()->SetDestroyForms(GetParam());

  auto* band = AddBand<TkboMasterData>(page, QStringLiteral("Rows"), 0, 40);
  band->SetRowCount(30);
  auto* linked = Make<TkboPictureView>(band, QStringLiteral("Linked"));
  linked->SetBounds(0, 0, 40, 40);
  linked->SetFileLink(file);
  auto* embedded = Make<TkboPictureView>(band, QStringLiteral("Embedded"));
  embedded->SetBounds(50, 0, 40, 40);
  {
    const kbo::TPixelAccountScope charged(account);
    TMemoryStream bytes(GifScreen());
    ASSERT_EQ(embedded->LoadPictureFromStream(bytes, true), 0);
  }
  ASSERT_TRUE(report->PrepareReport());
  ASSERT_GT(pages->Count(), 1);
  QImage image(800, 1130, QImage::Format_RGB32);
  TCanvas canvas(&image);
  for (int i = 0; i < pages->Count(); ++i) pages->DrawPage(i, &canvas, 1, 1, 0, 0);

  EXPECT_EQ(account->Decodes(), 1);
  EXPECT_EQ(account->DecodedPixels(), 2048 * 2048);
  EXPECT_EQ(pages->PictureCache()->Count(), 1);
  EXPECT_TRUE(report->Errors().Text().isEmpty()) << report->Errors().Text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(InternalCopy, EnginePictures, ::testing::Bool());
