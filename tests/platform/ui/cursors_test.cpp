// The cursor table: standard numbers, entered cursors and unknown numbers.
#include <gtest/gtest.h>

#include <QCursor>
#include <QPixmap>

#include "platform/ui/kboCursors.h"

namespace {

TEST(Cursors, StandardNumbersAreQtShapes) {
  struct Case {
    TCursor Number;
    Qt::CursorShape Shape;
  } cases[] = {
      {crDefault, Qt::ArrowCursor},  {crArrow, Qt::ArrowCursor},    {crCross, Qt::CrossCursor},
      {crIBeam, Qt::IBeamCursor},    {crSizeNS, Qt::SizeVerCursor}, {crSizeWE, Qt::SizeHorCursor},
      {crHourGlass, Qt::WaitCursor}, {crNo, Qt::ForbiddenCursor},   {crHandPoint, Qt::PointingHandCursor},
      {crSizeAll, Qt::SizeAllCursor}};
  for (const Case& c : cases) {
    // The shape alone would not show that a number is known, since an unknown one also gives the
    // arrow, as crDefault and crArrow do.
    EXPECT_TRUE(kboHasScreenCursor(c.Number)) << c.Number;
    EXPECT_EQ(kboScreenCursor(c.Number).shape(), c.Shape) << c.Number;
  }
}

TEST(Cursors, ProgramsEnterTheirOwn) {
  constexpr TCursor mine = 300;
  EXPECT_FALSE(kboHasScreenCursor(mine));
  EXPECT_EQ(kboScreenCursor(mine).shape(), Qt::ArrowCursor);
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::black);
  // The uneven hot spot shows on reading back that this very cursor was kept, not just some
  // bitmap.
  kboSetScreenCursor(mine, QCursor(pixmap, 3, 4));
  EXPECT_TRUE(kboHasScreenCursor(mine));
  EXPECT_EQ(kboScreenCursor(mine).shape(), Qt::BitmapCursor);
  EXPECT_EQ(kboScreenCursor(mine).hotSpot(), QPoint(3, 4));
  // The table outlives the test, so the entry is taken out again and 300 is unknown as before.
  kboRemoveScreenCursor(mine);
  EXPECT_FALSE(kboHasScreenCursor(mine));
}

}  // namespace
