// What the check box leaves in a vector picture: its marks as lines and
// figures, no characters of a symbol font.
#include <gtest/gtest.h>

#include "model/objects/kboChBox.h"
#include "pages/vector/lmf4.h"

namespace {

// The drawing records of a picture (no pen, brush or font records), as
// class names.
QStringList DrawingRecords(const TlmfImage& image) {
  QStringList names;
  for (int i = 0; i < image.Records()->Count(); ++i) {
    TlmfObject* record = image.Records()->Items(i);
    // State records stand before the calls that use them, and their number depends on pen and
    // brush. Dropping them leaves just the marks to compare.
    if (!kbo::As<TlmfPen>(record) && !kbo::As<TlmfBrush>(record) && !kbo::As<TlmfFont>(record))
      names << record->ClassName();
  }
  return names;
}

}  // namespace

TEST(ViewRecords, CheckMarksAreRecordedAsFiguresInTheBox) {
  struct Case {
    bool checked;
    TkboCheckStyle check;
    TkboUncheckStyle uncheck;
    const char* records;
  };
  const Case cases[] = {
      {true, csCross, usEmpty, "TlmfPolygon"},
      {true, csCheck, usEmpty, "TlmfPolygon"},
      {false, csCheck, usCross, "TlmfPolygon"},
      {true, csLineCross, usEmpty, "TlmfMoveTo TlmfLineTo TlmfMoveTo TlmfLineTo"},
      {true, csPlus, usEmpty, "TlmfMoveTo TlmfLineTo TlmfMoveTo TlmfLineTo"},
      {false, csPlus, usMinus, "TlmfMoveTo TlmfLineTo"},
      {false, csPlus, usLineCross, "TlmfMoveTo TlmfLineTo TlmfMoveTo TlmfLineTo"},
      {false, csCross, usEmpty, ""},
  };
  for (const Case& c : cases) {
    auto* box = kbo::Create<TkboCheckBoxView>(nullptr);
    box->SetBounds(4, 6, 30, 30);
    // Without frame sides and with no fill colour, the mark is all the box has to draw.
    box->Frame()->SetTyp({});
    box->SetColor(clNone);
    box->SetChecked(c.checked);
    box->SetCheckStyle(c.check);
    box->SetUncheckStyle(c.uncheck);
    TlmfImage image;
    {
      TlmfCanvas canvas(&image);
      // Scale 1 and offset 0 keep the records in the coordinates of SetBounds.
      box->Draw(&canvas, 1, 1, 0, 0);
    }
    EXPECT_EQ(DrawingRecords(image).join(u' '), QLatin1String(c.records))
        << c.checked << c.check << c.uncheck;
    for (int i = 0; i < image.Records()->Count(); ++i) {
      // Null for records that are not polygons; the loop then runs over an empty vector, so line
      // marks are not checked for position. The limits are the box's edges: 4 + 30 = 34 across and
      // 6 + 30 = 36 down.
      auto* figure = kbo::As<TlmfPolygon>(image.Records()->Items(i));
      for (const TPoint& p : figure ? figure->Points : std::vector<TPoint>())
        EXPECT_TRUE(p.X >= 4 && p.X <= 34 && p.Y >= 6 && p.Y <= 36) << p.X << ", " << p.Y;
    }
    // Made with a null owner, so nothing else frees the box.
    TObject::Free(box);
  }
}
