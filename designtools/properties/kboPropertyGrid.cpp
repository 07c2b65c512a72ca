/*
 * Paints the inspector's rows and turns the mouse into actions on them: dragging the border,
 * choosing, expanding and toggling rows, scrolling, and showing cut-off text. The grid holds no
 * rows. It asks the inspector for rows, row height and border position whenever it needs them, and
 * row i starts at pixel i * RowHeight. Actions go back through the inspector's methods, which may
 * rebuild the rows, so a row pointer must not be kept across such a call. Between events the grid
 * remembers whether the border is being dragged, whether the last press toggled an expand box, and
 * when that press came, which the edit reads to recognise a double click.
 */
#include "designtools/properties/kboPropertyGrid.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

#include "designer/popup/kboPopupForm.h"
#include "designtools/properties/kboPropertyEdit.h"
#include "designtools/properties/kboPropertyWindow.h"
#include "model/propedit/kboPropertyList.h"
#include "model/util/kboErrorGuard.h"
#include "platform/graphics/kboCanvas.h"
#include "platform/graphics/kboUnits.h"
#include "platform/kernel/kboReflection.h"
#include "platform/kernel/kboScopeGuard.h"

namespace {

const QColor kValueColor(0x00, 0x00, 0x80);  // navy
// Indent of one nesting level; DrawName adds Indent() to it on a high-DPI screen.
constexpr int kLevelIndent = 12;
constexpr int kCheckArea = 15;
// A drag keeps the border more than this far from either side: in a grid 300 wide it can go from
// 31 to 269.
constexpr int kBorderMargin = 30;

// Top-level rows alone are bold, so a nested property that is also called Width or Name stays
// plain.
bool IsBold(const QString& name, int level) {
  static const QStringList bold{QStringLiteral("Name"), QStringLiteral("Width"), QStringLiteral("Height"),
                                QStringLiteral("Left"), QStringLiteral("Top")};
  return level == 0 && bold.contains(name);
}

// The one property type the grid itself knows: a Boolean flips on a click
// in its check area.
bool IsBoolean(const TkboInspectorRow& row) {
  // An editor without property info counts as not Boolean.
  const kbo::PropInfo* prop = row.Item->Editor()->GetPropInfo();
  return prop && prop->Kind == kbo::TypeKind::Boolean;
}

}  // namespace

TkboInspectorGrid::TkboInspectorGrid(TkboObjectInspector* inspector, QWidget* parent)
    : QWidget(parent), FInspector(inspector) {
  setObjectName(QStringLiteral("PB"));
  // The rows paint every pixel: nothing clears the grid before, so typing
  // does not make the rows flicker.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAutoFillBackground(false);
  // Without tracking, moves would arrive only while a button is held, and neither the border
  // cursor nor the hint could follow the mouse.
  setMouseTracking(true);
  // The tool-tip flag makes the label a window of its own that may reach beyond the grid, so it is
  // moved in screen coordinates though the grid owns it.
  FHintWindow = new QLabel(this, Qt::ToolTip);
  FHintWindow->setObjectName(QStringLiteral("HintWindow"));
  FHintWindow->setAutoFillBackground(true);
  QPalette info = FHintWindow->palette();
  info.setColor(QPalette::Window, ToQColor(clInfoBk));
  FHintWindow->setPalette(info);
  FHintWindow->setMaximumWidth(1000);
  FHintWindow->hide();
}

int TkboInspectorGrid::Indent() const { return kboHighDpi(screen()) ? 2 : 0; }

// The strip where the border can be gripped: for a border at 150, x from 147 to 151.
bool TkboInspectorGrid::OverBorder(int x) const {
  const int split = FInspector->SplitPos();
  return split - 4 < x && x < split + 2;
}

// ---- Painting

void TkboInspectorGrid::paintEvent(QPaintEvent* e) {
  kboGuarded([&] {
    QPainter painter(this);
    painter.fillRect(rect(), FInspector->Color());
    if (FInspector->Locked()) return;
    const int h = FInspector->RowHeight();
    // Draws just the rows the damaged area touches: for pixels 40 to 80 at 17 a row, rows 2 to 4.
    const int first = std::max(e->rect().top() / h, 0);
    const int last = std::min(e->rect().bottom() / h, FInspector->Count() - 1);
    for (int i = first; i <= last; ++i)
      if (i != FInspector->ItemIndex()) DrawOneLine(painter, i, false);
    const int current = FInspector->ItemIndex();
    if (current >= first && current <= last) DrawOneLine(painter, current, true);
  });
}

void TkboInspectorGrid::DrawOneLine(QPainter& painter, int index, bool selected) {
  const TkboInspectorRow& row = *FInspector->Row(index);
  TkboPropertyEditor& editor = *row.Item->Editor();
  const int h = FInspector->RowHeight();
  const int split = FInspector->SplitPos();
  const QColor face = ToQColor(clBtnFace);
  editor.SetItemHeight(h);
  // The cell is one pixel short of the row to leave room for the separator: at height 17, row 2
  // has its cell at 34 to 49 and its line at 50.
  const QRect cell(0, index * h, split, h - 1);
  painter.setPen(face);
  painter.drawLine(0, (index + 1) * h - 1, width(), (index + 1) * h - 1);
  // The current row gets no value here, because the edit and its buttons lie on that cell.
  if (selected) {
    painter.fillRect(cell, face);
    DrawName(painter, index, cell);
    return;
  }
  painter.setPen(face);
  painter.drawLine(split - 1, index * h, split - 1, (index + 1) * h - 2);
  DrawName(painter, index, cell);
  if (editor.GetAttributes().Contains(paOwnerDraw)) {
    // Puts the painter's state back after the property editor has drawn, so that its pen, font or
    // brush does not reach the next row.
    const auto restore = kbo::PairScope(painter, &QPainter::save, &QPainter::restore);
    TCanvas canvas;
    canvas.SetPainter(&painter);
    // The values a property editor draws read in the grid's font too.
    canvas.Font()->AssignQFont(font());
    canvas.Font()->SetColor(FromQColor(kValueColor));
    canvas.Brush()->SetColor(FromQColor(FInspector->Color()));
    editor.DrawValue(canvas, TRect(split + 2, index * h + 1, width(), (index + 1) * h + 1));
    canvas.SetPainter(nullptr);
    return;
  }
  painter.setPen(kValueColor);
  painter.setFont(font());
  painter.drawText(QRect(split + 2, index * h + 1, width() - split - 2, h - 1), Qt::AlignLeft | Qt::AlignTop,
                   editor.GetValue());
}

void TkboInspectorGrid::DrawName(QPainter& painter, int index, const QRect& cell) {
  const TkboInspectorRow& row = *FInspector->Row(index);
  const int d = Indent();
  const bool sub = row.Item->SubProperty() != nullptr;
  // Without the high-DPI indent, a top-level name starts at 13 either way: a plain row starts
  // there directly, and an expandable one draws its box from 1 and then adds 12.
  int x = (sub ? d + 1 : d + 13) + row.Level * (kLevelIndent + d);
  const int y = index * FInspector->RowHeight() + 1;
  const auto restore = kbo::PairScope(painter, &QPainter::save, &QPainter::restore);
  // Stops a long name at the border; ClippedAt offers such a name to the hint window.
  painter.setClipRect(cell);
  if (sub) {
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.setBrush(Qt::white);
    painter.drawRect(x + 1, y + 2 + d, 8, 8);
    painter.setPen(Qt::black);
    painter.drawLine(x + 3, y + 6 + d, x + 7, y + 6 + d);
    // The horizontal line alone is a minus; a collapsed row gets the vertical one too and shows a
    // plus.
    if (!row.Item->Expanded) painter.drawLine(x + 5, y + 4 + d, x + 5, y + 8 + d);
    x += kLevelIndent + d;
  }
  const QString name = row.Item->Editor()->GetName();
  QFont f = font();
  f.setBold(IsBold(name, row.Level));
  painter.setFont(f);
  painter.setPen(palette().color(QPalette::Text));
  painter.drawText(QRect(x, y, cell.right() - x + 1, cell.height()), Qt::AlignLeft | Qt::AlignTop, name);
}

// ---- The hint window

std::optional<TkboInspectorGrid::Clipped> TkboInspectorGrid::ClippedAt(QPoint pos) const {
  const int h = FInspector->RowHeight();
  const int index = pos.y() / h;
  // The sign is tested because integer division rounds towards zero: y = -5 would give row 0.
  const TkboInspectorRow* row = pos.y() >= 0 ? FInspector->Row(index) : nullptr;
  if (!row || pos.x() <= kLevelIndent) return std::nullopt;
  const int split = FInspector->SplitPos();
  QString text;
  int room = 0, x = 0;
  if (pos.x() <= split - 4) {
    text = row->Item->Editor()->GetName();
    // The room shrinks with the nesting: for a border at 150, a name at level 1 has 150 - 24 = 126
    // pixels.
    room = split - (row->Level + 1) * kLevelIndent;
    x = (row->Level + 1) * kLevelIndent;
  } else {
    // The edit shows the current row's value.
    if (index == FInspector->ItemIndex()) return std::nullopt;
    text = row->Item->Editor()->GetValue();
    room = width() - split;
    x = split + 1;
  }
  if (fontMetrics().horizontalAdvance(text) <= room) return std::nullopt;
  return Clipped{text, QPoint(x - 2, index * h - 2)};
}

bool TkboInspectorGrid::HintShowing() const { return FHintWindow->isVisible(); }

void TkboInspectorGrid::HideHint() { FHintWindow->hide(); }

// ---- Mouse

void TkboInspectorGrid::mouseMoveEvent(QMouseEvent* e) {
  kboGuarded([&] {
    const QPoint pos = e->position().toPoint();
    // A drag is handled before anything else, so neither the cursor nor the hint changes during
    // it. A position outside the margins is ignored, and the border stays at the last one taken.
    if (FSplitterDragging) {
      if (kBorderMargin < pos.x() && pos.x() < width() - kBorderMargin) FInspector->SetSplitPos(pos.x());
      return;
    }
    if (OverBorder(pos.x())) {
      setCursor(Qt::SplitHCursor);
      HideHint();
      return;
    }
    unsetCursor();
    const std::optional<Clipped> clipped = ClippedAt(pos);
    if (!clipped) {
      HideHint();
      return;
    }
    FHintWindow->setText(clipped->Text);
    FHintWindow->adjustSize();
    FHintWindow->move(mapToGlobal(clipped->At));
    FHintWindow->show();
  });
}

void TkboInspectorGrid::mousePressEvent(QMouseEvent* e) {
  kboGuarded([&] {
    FExpandToggled = false;
    if (FInspector->Count() == 0 || FInspector->Locked()) return;
    const QPoint pos = e->position().toPoint();
    if (OverBorder(pos.x())) {
      FSplitterDragging = true;
      return;
    }
    const int split = FInspector->SplitPos();
    const int index = pos.y() / FInspector->RowHeight();
    const TkboInspectorRow* row = FInspector->Row(index);
    // For a border at 150 the check area is x 151 to 164. A click there toggles the value without
    // making the row current.
    if (row && split < pos.x() && pos.x() < split + kCheckArea && IsBoolean(*row)) {
      FInspector->ToggleBoolean(index);
      update();
      return;
    }
    // This commits the edit and may rebuild the rows, so the row is looked up again below. An
    // index past the end, from a click below the rows, becomes the last row.
    FInspector->SetItemIndex(index);
    FInspector->Edit()->setFocus();
    FLastClickTime = kboPopupClock();
    const TkboInspectorRow* current = FInspector->Row(FInspector->ItemIndex());
    // The expand box's area moves with the nesting: at level 1 it is x 13 to 24.
    const int box = current ? current->Level * kLevelIndent : 0;
    if (current && current->Item->SubProperty() && box < pos.x() && pos.x() < box + 13) {
      FInspector->ToggleExpanded(FInspector->ItemIndex());
      FExpandToggled = true;
    }
  });
}

void TkboInspectorGrid::mouseReleaseEvent(QMouseEvent*) { FSplitterDragging = false; }

void TkboInspectorGrid::mouseDoubleClickEvent(QMouseEvent* e) {
  // Qt sends the second press as this event.
  mousePressEvent(e);
  // The press has already toggled the row if it hit the expand box; a second toggle would undo
  // that.
  kboGuarded([&] {
    const TkboInspectorRow* current = FInspector->Row(FInspector->ItemIndex());
    if (!FExpandToggled && current && current->Item->SubProperty())
      FInspector->ToggleExpanded(FInspector->ItemIndex());
  });
}

void TkboInspectorGrid::wheelEvent(QWheelEvent* e) {
  const int delta = e->angleDelta().y();
  // One row for each wheel event, whatever the size of the turn; a positive delta scrolls up.
  if (delta != 0) kboScrollRows(*FInspector, delta > 0 ? -1 : 1);
  e->accept();
}

void TkboInspectorGrid::leaveEvent(QEvent* e) {
  HideHint();
  QWidget::leaveEvent(e);
}

// The border starts in the middle of the grid as it is first shown.
void TkboInspectorGrid::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  kboGuarded([&] {
    // A position of 0 means the border was never placed. A hidden grid may not have its final size
    // yet, so showEvent places the border then.
    if (FInspector->SplitPos() <= 0 && isVisible()) StartSplitPos();
    // The edit's width and the buttons' place depend on the grid's width.
    FInspector->UpdateEditor();
  });
}

void TkboInspectorGrid::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  kboGuarded([&] {
    if (FInspector->SplitPos() <= 0) StartSplitPos();
  });
}

void TkboInspectorGrid::StartSplitPos() {
  // Passes the inspector's whole width, since DefaultSplitPos itself takes off the frame and the
  // scroll bar.
  FInspector->SetSplitPos(FInspector->DefaultSplitPos(FInspector->width()));
}

void kboScrollRows(TkboObjectInspector& inspector, int rows) {
  QScrollBar* bar = inspector.Box()->verticalScrollBar();
  // The scroll bar limits the value to its range, so scrolling past either end stops there.
  bar->setValue(bar->value() + rows * inspector.RowHeight());
}
