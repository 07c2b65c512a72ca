#include <QApplication>
#include <QListWidget>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include "designer/popup/kboPopupForm.h"
#include "platform/kernel/kboScopeGuard.h"
#include "tests/designtools/properties/property_window_fixture.h"

namespace {

using synthetic_input::MouseClick;

void Move(QWidget* w, QPointF pos, Qt::MouseButtons buttons = Qt::NoButton) {
  QMouseEvent move(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &move);
}

void Press(QWidget* w, QPointF pos) {
  QMouseEvent press(QEvent::MouseButtonPress, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

// The width of the navy ink of a value's text in Rect of Image, without the
// grey and black of a check box.
int InkWidth(const QImage& image, const QRect& rect) {
  int left = rect.right() + 1, right = rect.left() - 1;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right() && x < image.width(); ++x)
      if (const QColor c = image.pixelColor(x, y); c.blue() - c.red() > 60) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  return std::max(right - left + 1, 0);
}

void Release(QWidget* w, QPointF pos) {
  QMouseEvent release(QEvent::MouseButtonRelease, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

TEST_F(InspectorTest, ACheckAreaClickFlipsABooleanWithoutMovingTheRow) {
  Select({Memo});
  Inspector->SetItemIndex(RowOf(QStringLiteral("Left")));
  const int wrap = RowOf(QStringLiteral("WordWrap"));
  ASSERT_TRUE(Memo->WordWrap());
  int modified = 0;
  Inspector->OnModify = [&](TObject*) { ++modified; };
  MouseClick(Grid(), Qt::LeftButton, At(wrap, Inspector->SplitPos() + 5));
  EXPECT_FALSE(Memo->WordWrap());
  EXPECT_EQ(Current(), "Left");
  EXPECT_EQ(modified, 1);
  // The same place on a row of another type selects that row.
  const int width = RowOf(QStringLiteral("Width"));
  MouseClick(Grid(), Qt::LeftButton, At(width, Inspector->SplitPos() + 5));
  EXPECT_EQ(Current(), "Width");
  EXPECT_EQ(Memo->Width(), 100);
  // Past the check area a Boolean row is selected like any other.
  MouseClick(Grid(), Qt::LeftButton, At(wrap, Inspector->SplitPos() + 20));
  EXPECT_EQ(Current(), "WordWrap");
  EXPECT_FALSE(Memo->WordWrap());
}

TEST_F(InspectorTest, TheColumnBorderStays30PixelsOffEitherSide) {
  Select({Memo});
  const int start = Inspector->SplitPos();
  ASSERT_GT(start, 30);
  const int w = Grid()->width();
  Move(Grid(), At(2, start));
  Press(Grid(), At(2, start));
  struct Case {
    int x, expected;
  } const cases[] = {{100, 100}, {30, 100}, {12, 100}, {w - 30, 100}, {w - 31, w - 31}, {45, 45}};
  for (const Case& c : cases) {
    Move(Grid(), At(2, c.x), Qt::LeftButton);
    EXPECT_EQ(Inspector->SplitPos(), c.expected) << c.x;
  }
  Release(Grid(), At(2, 45));
  Move(Grid(), At(2, 200));
  EXPECT_EQ(Inspector->SplitPos(), 45);
  EXPECT_EQ(Edit()->x(), 47);
}

TEST_F(InspectorTest, ExpandBoxesAndDoubleClicksOpenNestedRows) {
  Select({Memo});
  const int font = RowOf(QStringLiteral("Font"));
  const int rows = Inspector->Count();
  MouseClick(Grid(), Qt::LeftButton, At(font, 5));
  EXPECT_TRUE(Inspector->Row(font)->Item->Expanded);
  EXPECT_GT(Inspector->Count(), rows);
  EXPECT_EQ(Inspector->Row(font + 1)->Level, 1);
  // A double click on the name folds the row; one on the box itself does
  // not fold it twice.
  QMouseEvent dbl(QEvent::MouseButtonDblClick, At(font, 60), Grid()->mapToGlobal(At(font, 60)),
                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Grid(), &dbl);
  EXPECT_FALSE(Inspector->Row(font)->Item->Expanded);
  EXPECT_EQ(Inspector->Count(), rows);
  QMouseEvent onBox(QEvent::MouseButtonDblClick, At(font, 5), Grid()->mapToGlobal(At(font, 5)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Grid(), &onBox);
  EXPECT_TRUE(Inspector->Row(font)->Item->Expanded);
}

TEST_F(InspectorTest, TheWheelScrollsByOneRow) {
  Select({Memo});
  QScrollBar* bar = Inspector->Box()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), Inspector->RowHeight());
  bar->setValue(0);
  const QPointF at = At(2, 20);
  QWheelEvent down(at, Grid()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QApplication::sendEvent(Grid(), &down);
  EXPECT_EQ(bar->value(), Inspector->RowHeight());
  QWheelEvent up(at, Grid()->mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                 Qt::NoScrollPhase, false);
  QApplication::sendEvent(Grid(), &up);
  EXPECT_EQ(bar->value(), 0);
}

TEST_F(InspectorTest, AValueListOfNineEntriesShowsEightRowsAndAScrollBar) {
  Select({Memo});
  Inspector->SetItemIndex(RowOf(QStringLiteral("Cursor")));
  ASSERT_TRUE(Edit()->ComboBtn()->isVisible());
  PopupCloseTick = {};
  MouseClick(Edit()->ComboBtn(), Qt::LeftButton);
  QWidget* popup = Inspector->ValueList();
  ASSERT_NE(popup, nullptr);
  auto* list = popup->findChild<QListWidget*>();
  ASSERT_GT(list->count(), 8);
  EXPECT_EQ(popup->height(), 8 * Inspector->RowHeight() + 2);
  EXPECT_EQ(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(list->currentItem()->text(), Edit()->text());
  // A click on the button while the list is open closes it for good.
  MouseClick(Edit()->ComboBtn(), Qt::LeftButton);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Inspector->ValueList(), nullptr);
}

TEST_F(InspectorTest, ThePressThatClosedTheListDoesNotOpenItAgain) {
  Select({Memo});
  Inspector->SetItemIndex(RowOf(QStringLiteral("HAlign")));
  int64_t now = 1000;
  const auto clock = std::exchange(kboPopupClock, [&] { return now; });
  PopupCloseTick = {true, now - 50};  // the list just went, closed by this very press
  MouseClick(Edit()->ComboBtn(), Qt::LeftButton);
  EXPECT_EQ(Inspector->ValueList(), nullptr);
  PopupCloseTick = {true, now - 500};
  MouseClick(Edit()->ComboBtn(), Qt::LeftButton);
  EXPECT_NE(Inspector->ValueList(), nullptr);
  kboPopupClock = clock;
}

TEST_F(InspectorTest, AnEntryChosenFromTheListIsCommitted) {
  Select({Memo, Memo2});
  Inspector->SetItemIndex(RowOf(QStringLiteral("HAlign")));
  PopupCloseTick = {};
  MouseClick(Edit()->ComboBtn(), Qt::LeftButton);
  auto* list = Inspector->ValueList()->findChild<QListWidget*>();
  const QList<QListWidgetItem*> right = list->findItems(QStringLiteral("haRight"), Qt::MatchExactly);
  ASSERT_EQ(right.size(), 1);
  emit list->itemClicked(right.first());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Inspector->ValueList(), nullptr);
  EXPECT_EQ(Memo->HAlign(), haRight);
  EXPECT_EQ(Memo2->HAlign(), haRight);
  EXPECT_EQ(Edit()->text(), "haRight");
}

TEST_F(InspectorTest, TheValueListFitsTheColumnAndTheScreen) {
  const QRect screen(0, 0, 800, 600);
  struct Case {
    QPoint corner;
    int column, widest, rows;
    QRect expected;
  } const cases[] = {
      {{200, 100}, 150, 80, 3, {197, 100, 151, 3 * 16 + 2}},  // narrower: the column's width
      {{200, 100}, 150, 180, 3, {168, 100, 180, 50}},         // wider: ends at the column's end
      {{20, 100}, 50, 180, 3, {0, 100, 180, 50}},             // kept off the left edge
      {{200, 580}, 150, 80, 8, {197, 600 - 130, 151, 130}},   // moved up to end at the bottom
  };
  for (const Case& c : cases)
    EXPECT_EQ(kboValueListRect(c.corner, c.column, c.widest, c.rows, 16, screen), c.expected) << c.widest;
}

TEST_F(InspectorTest, TheHintWindowShowsOnlyCutTexts) {
  Select({Memo});
  Inspector->SetSplitPos(40);
  const int name = RowOf(QStringLiteral("AllowExpressions"));
  ASSERT_NE(name, Inspector->ItemIndex());
  Move(Grid(), At(name, 20));
  EXPECT_TRUE(Grid()->HintShowing());
  EXPECT_EQ(Grid()->ClippedAt(At(name, 20).toPoint())->Text, "AllowExpressions");
  Move(Grid(), At(RowOf(QStringLiteral("Top")), 20));
  EXPECT_FALSE(Grid()->HintShowing());

  // The current row's value is in the edit: never a hint for it.
  Inspector->SetSplitPos(Grid()->width() - 20);
  Inspector->SetItemIndex(name);
  Move(Grid(), At(name, Grid()->width() - 8));
  EXPECT_FALSE(Grid()->HintShowing());
  const int other = RowOf(QStringLiteral("AllowHTMLTags"));
  Move(Grid(), At(other, Grid()->width() - 8));
  EXPECT_TRUE(Grid()->HintShowing());
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(Grid(), &leave);
  EXPECT_FALSE(Grid()->HintShowing());
}

TEST_F(InspectorTest, TheHintPanelKeepsItsHeightAsTheWindowGrows) {
  EXPECT_EQ(Inspector->Split1Pos(), 65);
  Inspector->SetSplit1Pos(80);
  Inspector->resize(320, 800);
  EXPECT_EQ(Inspector->Split1Pos(), 80);
  Inspector->SetSplitPos(120);
  EXPECT_EQ(Inspector->SplitPos(), 120);
}

TEST_F(InspectorTest, PaintingClearsTheGridOnce) {
  Select({Memo});
  EXPECT_TRUE(Grid()->testAttribute(Qt::WA_OpaquePaintEvent));
  EXPECT_FALSE(Grid()->autoFillBackground());
  // The rows are drawn: the current row's name cell in the button face.
  const QImage image = Grid()->grab().toImage();
  const int y = Inspector->ItemIndex() * Inspector->RowHeight() + 2;
  EXPECT_EQ(image.pixelColor(Inspector->SplitPos() - 3, y), ToQColor(clBtnFace));
}

// A value wider than its column beside the dialog button shows from its
// first character, selected whole, and the edit ends where the button
// starts.
TEST_F(InspectorTest, AValueBesideTheButtonShowsFromItsFirstCharacter) {
  Select({Picture});
  const int row = RowOf(QStringLiteral("Picture"));
  const QString value = Inspector->Row(row)->Item->Editor()->GetValue();
  Inspector->SetSplitPos(Grid()->width() - Edit()->fontMetrics().horizontalAdvance(value) / 2);
  // The edit scrolls its text as it paints.
  const auto firstShown = [this] {
    Edit()->grab();
    return Edit()->cursorPositionAt(QPoint(3, Edit()->height() / 2));
  };
  Inspector->SetItemIndex(row);
  ASSERT_TRUE(Edit()->EditBtn()->isVisibleTo(Grid()));
  EXPECT_LE(Edit()->geometry().right(), Edit()->EditBtn()->geometry().left());
  EXPECT_EQ(Edit()->selectedText(), value);
  EXPECT_EQ(firstShown(), 0);
  // Escape puts the value back the same way.
  Key(Qt::Key_End);
  ASSERT_GT(firstShown(), 0);
  Key(Qt::Key_Escape);
  EXPECT_EQ(Edit()->selectedText(), value);
  EXPECT_EQ(firstShown(), 0);
}

// Values that their editors draw (a Boolean beside its check box, a colour
// beside its swatch) read in the grid's font, as every other value does.
TEST_F(InspectorTest, EveryValueIsPaintedInTheGridsFont) {
  const QFont before = QApplication::font();
  const kbo::ScopeGuard restore([before] { QApplication::setFont(before); });
  // A font no canvas would take by itself, rows made for its height.
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setPixelSize(20);
  QApplication::setFont(font);
  delete Inspector;
  Inspector = TkboObjectInspector::Create(&Designer);
  Inspector->setFloating(true);
  Inspector->resize(480, 640);
  Inspector->show();
  Select({Memo});
  Inspector->SetSplitPos(200);
  Inspector->SetItemIndex(RowOf(QStringLiteral("Name")));
  const QImage image = Grid()->grab().toImage();
  const int h = Inspector->RowHeight();
  for (const char* name : {"AutoWidth", "Color", "HAlign"}) {
    SCOPED_TRACE(name);
    const int row = RowOf(QLatin1String(name));
    ASSERT_GE(row, 0);
    const QString value = Inspector->Row(row)->Item->Editor()->GetValue();
    QImage sample(image.width(), h, QImage::Format_RGB32);
    sample.fill(Qt::white);
    QPainter painter(&sample);
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 0x80));
    painter.drawText(sample.rect(), Qt::AlignLeft | Qt::AlignTop, value);
    painter.end();
    const int painted = InkWidth(image, QRect(Inspector->SplitPos(), row * h, image.width(), h));
    EXPECT_GT(painted, 0);
    EXPECT_NEAR(painted, InkWidth(sample, sample.rect()), 1) << value.toStdString();
  }
}

}  // namespace
