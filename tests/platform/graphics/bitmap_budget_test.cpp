// Bitmaps made at a size count in the pixel account as decodes do: sized,
// resized, assigned from a graphic that declares its size, and shared by
// copies; a size over the budget is refused before a pixel is allocated.
#include <gtest/gtest.h>

#include "platform/graphics/kboPicture.h"
#include "platform/graphics/kboPixelBudget.h"
#include "tests/exception_message.h"

namespace {

// A graphic that declares a size and draws nothing, as a vector picture's
// header may.
class TDeclaredGraphic : public TGraphic {
 public:
  TDeclaredGraphic(int width, int height) : FWidth(width), FHeight(height) {}
  void Draw(TCanvas*, const TRect&) override {}
  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  void SetWidth(int value) override { FWidth = value; }
  void SetHeight(int value) override { FHeight = value; }
  void LoadFromStream(TStream&) override {}
  void SaveToStream(TStream&) override {}

 private:
  int FWidth, FHeight;
};

class BitmapBudget : public ::testing::Test {
 protected:
  std::shared_ptr<kbo::TPixelAccount> Account = std::make_shared<kbo::TPixelAccount>(1'000'000);
  kbo::TPixelAccountScope Scope{Account};
};

TEST_F(BitmapBudget, ASizedBitmapIsChargedWhileAnyCopyShowsItsPixels) {
  {
    TBitmap bitmap(300, 200);
    EXPECT_EQ(Account->Held(), 60'000);
    bitmap.SetSize(400, 200);
    EXPECT_EQ(Account->Held(), 80'000);
    TBitmap copy;
    copy.Assign(&bitmap);
    bitmap.Clear();
    EXPECT_EQ(Account->Held(), 80'000) << "the copy shows the pixels";
  }
  EXPECT_EQ(Account->Held(), 0);
  EXPECT_EQ(Account->Decodes(), 0) << "nothing was decoded";
}

TEST_F(BitmapBudget, ASizeOverTheBudgetIsRefusedAndTheBitmapKept) {
  const struct {
    int Width, Height;
    const char* Message;
  } cases[] = {
      {30000, 30000, "The picture of 30000 x 30000 pixels has more than the 40 million a picture may have"},
      {1000, 1001, "The picture of 1000 x 1001 pixels does not fit"},
  };
  for (const auto& c : cases) {
    TBitmap bitmap(10, 10);
    EXPECT_TRUE(MessageOf<EInvalidGraphic>([&] { bitmap.SetSize(c.Width, c.Height); }).startsWith(c.Message));
    EXPECT_EQ(bitmap.Width(), 10);
    EXPECT_EQ(Account->Held(), 100);
    // A graphic drawn into a bitmap is refused at the size it declares.
    TDeclaredGraphic graphic(c.Width, c.Height);
    EXPECT_TRUE(MessageOf<EInvalidGraphic>([&] { bitmap.Assign(&graphic); }).startsWith(c.Message));
  }
  TDeclaredGraphic fits(500, 400);
  TBitmap bitmap;
  bitmap.Assign(&fits);
  EXPECT_EQ(bitmap.Width(), 500);
  EXPECT_EQ(Account->Held(), 200'000);
}

}  // namespace
