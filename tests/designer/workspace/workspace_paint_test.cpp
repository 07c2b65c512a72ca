// Painting of the workspace, checked offscreen by probing pixels: handles,
// grids, corner marks, locking, failing objects and the size of the image.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <cmath>
#include "designer/workspace/kboWorkspacePaint.h"
#include "model/objects/kboFrame.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboShapeView.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"

#include "platform/kernel/kboClassBuilder.h"
#include "platform/ui/kboDialogs.h"
#include "platform/values/kboMath.h"
#include "tests/designer/workspace/workspace_window.h"

// A view whose drawing fails.
class TBrokenView : public TkboShapeView {
  KBO_CLASS(TBrokenView, TkboShapeView)
 public:
  using TkboShapeView::TkboShapeView;
  void Draw(TCanvas*, double, double, double, double) override { throw Exception(QStringLiteral("broken")); }
};

KBO_CLASS_INFO(TBrokenView, c) {}

namespace {

constexpr QRgb White = 0xFFFFFFFF, PaintBlack = 0xFF000000;

// Pixels of row Y from X0 to X1 that differ between the two images.
int Differing(const QImage& a, const QImage& b, int y, int x0, int x1) {
  int n = 0;
  for (int x = x0; x <= x1; ++x) n += At(a, x, y) != At(b, x, y);
  return n;
}

// The handle at the shape's top-left corner: its width in the row above the
// shape's top edge, where nothing else is drawn.
int HandleWidth(WorkspaceWindow& w, double scale) {
  w.Model().SetScale(scale);
  const int cx = int(Round(w.Shape->AbsLeft() * scale)), cy = int(Round(w.Shape->AbsTop() * scale));
  const QRect area(cx - 10, cy - 10, 21, 21);
  w.Select({w.Shape});
  const QImage with = w.Paint(area);
  w.Select({});
  const QImage without = w.Paint(area);
  return Differing(with, without, 9, 0, 20);
}

TEST(WorkspacePaint, HandleSizeFollowsTheScale) {
  WorkspaceWindow w;
  w.Model().SetShowGrid(false);
  EXPECT_EQ(HandleWidth(w, 0.5), 3);
  EXPECT_EQ(HandleWidth(w, 0.7), 5);
  EXPECT_EQ(HandleWidth(w, 1.7), 5);
  EXPECT_EQ(HandleWidth(w, 2), 7);
}

TEST(WorkspacePaint, NoHandlesWhileAButtonIsDown) {
  WorkspaceWindow w;
  const QRect area(390, 90, 21, 21);  // around the shape's top-left (400, 100)
  w.Select({});
  const QImage without = w.Paint(area);
  w.Select({w.Shape});
  w.Model().MouseButtonDown = true;
  const QImage down = w.Paint(area);
  for (int y = 0; y < area.height(); ++y) EXPECT_EQ(Differing(down, without, y, 0, 20), 0) << y;
  w.Model().MouseButtonDown = false;
  EXPECT_GT(Differing(w.Paint(area), without, 9, 0, 20), 0);
}

TEST(WorkspacePaint, RightBottomHandleOfSeveralTakesItsOwnColour) {
  WorkspaceWindow w;
  w.Model().SetShowGrid(false);
  w.Model().SetScale(1);
  // The shape's bottom-right (280, 90); its handle XORs the white page.
  const QRect area(270, 80, 21, 21);
  w.Select({w.Memo, w.Shape});
  const QImage image = w.Paint(area);
  EXPECT_EQ(At(image, 12, 8), qRgb(0xFF, 0x7F, 0x7F));
  w.Select({w.Shape});
  EXPECT_EQ(At(w.Paint(area), 12, 8), PaintBlack);
}

// A band's handles follow the zoom: at 200 % its right-hand handles stand
// at twice its width, and nothing is drawn where 100 % would put them.
TEST(WorkspacePaint, ABandsHandlesStandAtItsZoomedWidth) {
  WorkspaceWindow w;
  w.Model().SetShowGrid(false);
  for (const double scale : {1.0, 2.0}) {
    w.Model().SetScale(scale);
    w.Paint(QRect(0, 0, 10, 10));  // lays the bands out on the page
    const int right = int(Round(w.Band->Width() * scale)), middle = int(Round(70 * scale));
    const auto handles = [&](int x) {
      const QRect area(x - 10, middle - 10, 21, 21);
      w.Select({w.Band});
      const QImage with = w.Paint(area);
      w.Select({});
      return Differing(with, w.Paint(area), 10, 0, 20);
    };
    EXPECT_GT(handles(right), 0) << scale;
    if (scale > 1) {
      EXPECT_EQ(handles(int(Round(w.Band->Width()))), 0) << scale;
    }
  }
}

TEST(WorkspacePaint, DotGridNeedsMoreThanTwoPixels) {
  WorkspaceWindow w;
  TkboWorkspaceModel& m = w.Model();
  m.Lock();
  m.SetScale(1);
  m.SetGridType(gtDialog);
  const QRect area(0, 0, 10, 10);
  m.SetGrid(3, 3);
  QImage image = w.Paint(area);
  EXPECT_EQ(At(image, 3, 3), PaintBlack);
  EXPECT_EQ(At(image, 6, 0), PaintBlack);
  EXPECT_EQ(At(image, 4, 3), White);
  EXPECT_EQ(At(image, 3, 4), White);
  m.SetGrid(m.GridX(), 2);
  image = w.Paint(area);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(At(image, x, 0), White) << x;
  m.SetGrid(0, 0);
  image = w.Paint(area);
  EXPECT_EQ(At(image, 0, 0), White);
}

TEST(WorkspacePaint, CentimetreGridDrawsFiveMillimetreAndCentimetreLines) {
  WorkspaceWindow w;
  TkboWorkspaceModel& m = w.Model();
  m.Lock();
  m.SetScale(1);
  m.SetGridType(gt1cm);
  // Lines at round(k * 3.77953): 4 (1 mm), 19 (5 mm), 38 (1 cm).
  const QRect area(0, 0, 40, 3);
  QImage image = w.Paint(area);
  EXPECT_EQ(At(image, 4, 1), White);
  EXPECT_EQ(At(image, 19, 1), qRgb(0xF8, 0xF8, 0xF8));
  EXPECT_EQ(At(image, 38, 1), qRgb(0xE8, 0xE8, 0xE8));
  m.SetGridLCD(true);
  image = w.Paint(area);
  EXPECT_EQ(At(image, 19, 1), qRgb(0xF2, 0xF2, 0xF2));
  EXPECT_EQ(At(image, 38, 1), qRgb(0xE2, 0xE2, 0xE2));
  // Inches: every tenth minor, every inch major.
  m.SetGridType(gt1in);
  m.SetGridLCD(false);
  image = w.Paint(QRect(0, 0, 100, 3));
  EXPECT_EQ(At(image, 10, 1), qRgb(0xF8, 0xF8, 0xF8));
  EXPECT_EQ(At(image, 96, 1), qRgb(0xE8, 0xE8, 0xE8));
  EXPECT_EQ(At(image, 11, 1), White);
}

TEST(WorkspacePaint, ZeroScaleDrawsNoGrid) {
  WorkspaceWindow w;
  w.Model().Lock();
  w.Model().SetScale(0);
  const QImage image = w.Paint(QRect(0, 0, 5, 5));
  EXPECT_EQ(At(image, 0, 0), White);
}

// The memo's top-left corner at scale 2 is (20, 100); its frame is red, so
// black pixels there are corner marks.
TEST(WorkspacePaint, CornerMarksOnlyWithoutAFullFrame) {
  WorkspaceWindow w;
  w.Model().SetShowGrid(false);
  w.Memo->Frame()->SetColor(clRed);
  const QRect area(10, 90, 20, 20);
  w.Memo->Frame()->SetTyp({ftLeft, ftTop, ftRight});
  EXPECT_EQ(At(w.Paint(area), 13, 10), PaintBlack);
  w.Memo->Frame()->SetTyp({ftLeft, ftTop, ftRight, ftBottom});
  EXPECT_NE(At(w.Paint(area), 13, 10), PaintBlack);
}

TEST(WorkspacePaint, LockedWorkspaceShowsNoObjects) {
  WorkspaceWindow w;
  w.Model().SetShowGrid(false);
  const QRect area(10, 90, 20, 20);
  EXPECT_EQ(At(w.Paint(area), 13, 10), PaintBlack);
  w.Model().Lock();
  const QImage image = w.Paint(area);
  for (int y = 0; y < area.height(); ++y)
    for (int x = 0; x < area.width(); ++x) ASSERT_EQ(At(image, x, y), White) << x << "," << y;
}

TEST(WorkspacePaint, FailingObjectShowsItsErrorMarkAndIsReportedOnce) {
  WorkspaceWindow w;
  w.Model().SetShowGrid(false);
  TBrokenView* broken = kbo::Create<TBrokenView>(w.Designer.ReportPage());
  broken->SetName(QStringLiteral("Broken1"));
  broken->SetBounds(0, 200, 50, 50);
  // Drawn first: the objects after it must still draw.
  w.Designer.UpdateObjects();
  QList<TkboComponent*> objects = w.Designer.Objects();
  objects.move(objects.indexOf(broken), 0);
  w.Designer.Objects() = objects;
  QStringList reports;
  w.Model().ReportDrawError = [&reports](const QString& text) { reports << text; };
  const QImage image = w.Paint(QRect(0, 0, 200, 600));
  EXPECT_EQ(At(image, 0, 400), qRgb(0xFF, 0, 0));   // its frame
  EXPECT_EQ(At(image, 50, 450), qRgb(0xFF, 0, 0));  // and cross
  EXPECT_EQ(At(image, 23, 100), PaintBlack);        // the memo's corner mark
  w.Paint(QRect(0, 0, 200, 600));
  EXPECT_EQ(reports, QStringList{QStringLiteral("Broken1: broken")});
}

// An object freed by a path other than the designer's own delete (another
// report's script with a handle to it, a host program) drops out of what the
// workspace lists, selects and paints.
TEST(WorkspacePaint, AFreedObjectDropsOutOfTheListsAndThePaint) {
  WorkspaceWindow w;
  w.Model().SetShowGrid(false);
  w.Select({w.Memo});
  ASSERT_EQ(w.Designer.SelectedObjects().size(), 1);
  const qsizetype listed = w.Designer.Objects().size();
  TObject::Free(w.Memo);
  EXPECT_TRUE(w.Designer.SelectedObjects().isEmpty());
  EXPECT_EQ(w.Designer.Objects().size(), listed - 1);
  EXPECT_FALSE(w.Designer.Objects().contains(nullptr));
  w.Paint(QRect(0, 0, 200, 600));
  w.Model().MouseMove({}, 20, 100);
}

// Coordinates no pixel can hold, as a damaged file may have them.
TEST(WorkspacePaint, ObjectFarOutsideStillLetsTheOthersDraw) {
  WorkspaceWindow w;
  w.Model().SetShowGrid(false);
  w.Shape->SetBounds(1e300, -1e300, 1e300, std::nan(""));
  w.Select({w.Shape});
  QImage image;
  EXPECT_NO_THROW(image = w.Paint(QRect(10, 90, 20, 20)));
  EXPECT_EQ(At(image, 13, 10), PaintBlack);  // the memo's corner mark
}

TEST(WorkspacePaint, LargeScalePaintsOnlyTheExposedArea) {
  WorkspaceWindow w;
  w.Model().SetScale(20);
  ASSERT_EQ(w.Workspace->width(), 14380);
  // A centimetre line at 10 cm: k = 100, x = round(100 * 3.77953 * 20) = 7559.
  const QRect area(7550, 20000, 20, 10);
  const QImage image = w.Paint(area);
  EXPECT_EQ(image.size(), area.size());
  EXPECT_EQ(At(image, 9, 5), qRgb(0xE8, 0xE8, 0xE8));
  EXPECT_EQ(At(image, 8, 5), White);
}

TEST(WorkspacePaint, AligningDuringPaintIsNoUserChange) {
  WorkspaceWindow w;
  int modifications = 0;
  w.Model().OnModify = [&modifications] { ++modifications; };
  w.Shape->SetAlign(baRight);
  w.Paint(QRect(0, 0, 10, 10));
  w.Model().NotifyModified();
  EXPECT_EQ(modifications, 0);
  EXPECT_FALSE(w.Designer.Modified());
}

}  // namespace

namespace {

// The widget paints what it is asked to, through an image of that size: a
// whole client area at scale 20 would take over a gigabyte.
TEST(WorkspaceWidget, PaintsTheExposedRectangleAtLargeScale) {
  WorkspaceWindow w;
  w.Model().SetScale(20);
  const QImage image = w.Workspace->grab(QRect(7550, 20000, 20, 10)).toImage();
  ASSERT_EQ(image.size(), QSize(20, 10));
  EXPECT_EQ(At(image, 9, 5), qRgb(0xE8, 0xE8, 0xE8));
  EXPECT_EQ(At(image, 8, 5), White);
}

TEST(WorkspaceWidget, FailingObjectIsReportedOnceAfterThePaint) {
  TestDialogService dialogs;
  WorkspaceWindow w;
  TBrokenView* broken = kbo::Create<TBrokenView>(w.Designer.ReportPage());
  broken->SetName(QStringLiteral("Broken1"));
  broken->SetBounds(0, 200, 50, 50);
  w.Designer.UpdateObjects();
  const QRect area(0, 380, 120, 140);
  w.Workspace->grab(area);
  EXPECT_TRUE(dialogs.Messages.empty());  // not during the paint
  QCoreApplication::processEvents();
  w.Workspace->grab(area);
  QCoreApplication::processEvents();
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_EQ(dialogs.Messages.front().Text, QStringLiteral("Broken1: broken"));
}

TEST(WorkspaceWidget, DoubleClickEditsAndAPressHidesTheHandles) {
  WorkspaceWindow w;
  int edits = 0;
  w.Model().OnEdit = [&edits] { ++edits; };
  w.Select({w.Shape});
  const QPointF at(410, 110);
  QMouseEvent press(QEvent::MouseButtonPress, at, w.Workspace->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w.Workspace, &press);
  EXPECT_TRUE(w.Model().MouseButtonDown);
  QMouseEvent dbl(QEvent::MouseButtonDblClick, at, w.Workspace->mapToGlobal(at), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w.Workspace, &dbl);
  EXPECT_EQ(edits, 1);
  EXPECT_FALSE(w.Model().MouseButtonDown);

  // Locked, the workspace takes no input.
  w.Model().Lock();
  QApplication::sendEvent(w.Workspace, &press);
  QApplication::sendEvent(w.Workspace, &dbl);
  EXPECT_FALSE(w.Model().MouseButtonDown);
  EXPECT_EQ(edits, 1);
}

}  // namespace
