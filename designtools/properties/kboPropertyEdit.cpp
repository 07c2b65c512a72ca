/*
 * Connects the current row's edit to the inspector and drops down the list of values a property
 * editor offers. The edit holds only text: Qt's modified flag tells whether something was typed,
 * and Enter, a row change or leaving the edit hands typed text to the inspector, which writes it.
 * The value list takes its entries from the property editor, gets its place from kboValueListRect
 * and reports a clicked entry through ChooseFromList. The list button needs both signals in order:
 * the press notes whether a list was just closed, and the click acts on that note.
 */
#include "designtools/properties/kboPropertyEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include "designer/popup/kboPopupForm.h"
#include "designtools/properties/kboPropertyGrid.h"
#include "designtools/properties/kboPropertyWindow.h"
#include "model/propedit/kboPropertyList.h"
#include "model/util/kboErrorGuard.h"
#include "platform/graphics/kboCanvas.h"

namespace {

// With more values than this the list scrolls, and the scroll bar's width is added to the list's.
constexpr int kMaxListRows = 8;
// The inspector's list button ignores the press that closed its list.
constexpr int64_t kListClosedMs = 99;

// The buttons are children of the grid, not of the edit, so UpdateEditor places them in grid
// coordinates. They stay hidden until it shows them for a row.
QToolButton* MakeButton(QWidget* grid, const QString& name, const QString& glyph) {
  auto* button = new QToolButton(grid);
  button->setObjectName(name);
  button->setAccessibleName(name);
  button->setText(glyph);
  // A button that took the focus would make the edit lose it, and the focus-out would commit the
  // text before the click is handled.
  button->setFocusPolicy(Qt::NoFocus);
  button->hide();
  return button;
}

// Entries of an owner-drawn list, drawn by the property editor.
class OwnerDrawnEntries : public QStyledItemDelegate {
 public:
  OwnerDrawnEntries(TkboPropertyEditor& editor, QObject* parent)
      : QStyledItemDelegate(parent), FEditor(editor) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    kboGuarded([&] {
      const bool selected = option.state.testFlag(QStyle::State_Selected);
      TCanvas canvas;
      canvas.SetPainter(painter);
      canvas.Font()->AssignQFont(option.font);
      canvas.Brush()->SetColor(selected ? clHighlight : clWindow);
      canvas.Font()->SetColor(selected ? clHighlightText : clWindowText);
      const QRect r = option.rect;
      // QRect's right() and bottom() name the last pixel inside, hence the + 1: an entry 100
      // pixels wide at left 0 has right() 99 and is passed as 0 to 100.
      FEditor.DrawListItem(canvas, index.row(), TRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1));
      // The painter belongs to the view; the canvas only borrows it for this entry.
      canvas.SetPainter(nullptr);
    });
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), FEditor.ItemHeight()};
  }

 private:
  TkboPropertyEditor& FEditor;
};

}  // namespace

TkboInspectorEdit::TkboInspectorEdit(TkboObjectInspector* inspector, QWidget* grid)
    : QLineEdit(grid), FInspector(inspector) {
  setObjectName(QStringLiteral("Edit1"));
  setFrame(false);
  FEditBtn = MakeButton(grid, QStringLiteral("EditBtn"), QStringLiteral("..."));
  FComboBtn = MakeButton(grid, QStringLiteral("ComboBtn"), QStringLiteral("\u25BE"));
  connect(FEditBtn, &QToolButton::clicked, this, kboGuardedSlot([this] { FInspector->EditBtnClick(); }));
  // Measured at the press because the click comes with the release: holding the button for 300 ms
  // would put the closing of the list outside the 99 ms.
  connect(FComboBtn, &QToolButton::pressed, this,
          kboGuardedSlot([this] { FPopupJustClosed = PopupJustClosed(kListClosedMs); }));
  connect(FComboBtn, &QToolButton::clicked, this,
          kboGuardedSlot([this] { FInspector->ComboBtnClick(FPopupJustClosed); }));
}

void TkboInspectorEdit::SelectValue() {
  const int length = int(text().size());
  // A negative length selects backwards from the end, which leaves the caret at 0: five characters
  // give setSelection(5, -5).
  setSelection(length, -length);
}

int TkboInspectorEdit::RowAfterKey(int key) const {
  const int current = FInspector->ItemIndex();
  // A page is the number of whole rows in the box's height: 175 pixels at 17 a row make 10, so
  // Page Up from row 4 gives max(-6, 0) = 0.
  const int page = FInspector->Box()->height() / FInspector->RowHeight();
  switch (key) {
    case Qt::Key_Up:
      return std::max(current - 1, 0);
    case Qt::Key_Down:
      return std::min(current + 1, FInspector->Count() - 1);
    case Qt::Key_PageUp:
      return std::max(current - page, 0);
    default:  // Page Down, clamped by SetItemIndex
      return current + page;
  }
}

void TkboInspectorEdit::keyPressEvent(QKeyEvent* e) {
  if (FInspector->Count() == 0) {
    QLineEdit::keyPressEvent(e);
    return;
  }
  kboGuarded([&] {
    switch (e->key()) {
      case Qt::Key_Escape:
        // Escape drops what was typed by reading the property again; with the flag cleared,
        // leaving the edit then writes nothing.
        if (const TkboInspectorRow* row = FInspector->Row(FInspector->ItemIndex()))
          setText(row->Item->Editor()->GetValue());
        setModified(false);
        SelectValue();
        break;
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
        // SetItemIndex commits the typed text to the old row before it moves.
        FInspector->SetItemIndex(RowAfterKey(e->key()));
        break;
      case Qt::Key_Return:
      case Qt::Key_Enter: {
        const TkboInspectorRow* row = FInspector->Row(FInspector->ItemIndex());
        if (row && row->Item->Editor()->GetAttributes().Contains(paDialog)) {
          FInspector->EditBtnClick();
        } else if (isModified()) {
          // Cleared before the write: SetValue may rebuild the rows, which commits typed text
          // first and would write the same text twice.
          setModified(false);
          FInspector->SetValue(FInspector->ItemIndex(), text());
        }
        SelectValue();
        break;
      }
      default:
        QLineEdit::keyPressEvent(e);
        return;
    }
    // Keeps the handled keys from travelling on to the parent widgets.
    e->accept();
  });
}

// A docked window is never deactivated: leaving the edit commits. A popup
// (the value list, the edit's own menu) gives the focus back, so typing
// goes on after it.
void TkboInspectorEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  if (e->reason() != Qt::PopupFocusReason) kboGuarded([&] { FInspector->CommitEdit(); });
}

// A press right after the press in the grid that placed the edit is the
// second half of a double click: it acts as the dialog button.
void TkboInspectorEdit::mousePressEvent(QMouseEvent* e) {
  QLineEdit::mousePressEvent(e);
  // Both times come from the popup clock. A press in the grid at 1000 and one here at 1200 are 200
  // ms apart, a double click where the interval is 400.
  const int64_t since = kboPopupClock() - FInspector->Grid()->LastClickTime();
  if (since >= 0 && since <= QApplication::doubleClickInterval())
    kboGuarded([&] { FInspector->EditBtnClick(); });
}

void TkboInspectorEdit::mouseDoubleClickEvent(QMouseEvent* e) {
  QLineEdit::mouseDoubleClickEvent(e);
  kboGuarded([&] { FInspector->EditBtnClick(); });
}

// The corner lies 2 pixels right of the column border, as UpdateEditor places the edit. With the
// corner at x 500 and a column of 150, the column ends at 648: a list of 200 gets left 448 and
// ends there, and a list of 100 is widened to 151 from 497 and ends there too.
QRect kboValueListRect(QPoint corner, int column, int widest, int rows, int itemHeight, const QRect& screen) {
  int width = widest;
  int left = corner.x() + column - widest - 2;
  if (column > widest) {
    width = column + 1;
    left = corner.x() - 3;
  }
  left = std::max(left, screen.left());
  // The 2 extra pixels are the list's frame, one line above and one below the rows.
  const int height = rows * itemHeight + 2;
  int top = corner.y();
  // bottom() is the last pixel inside: on a screen of rows 0 to 1079, a list 138 high at 1000
  // would end at 1138 and moves up to 942.
  if (top + height > screen.bottom() + 1) top = screen.bottom() + 1 - height;
  return {left, top, width, height};
}

QWidget* kboShowValueList(TkboObjectInspector& inspector, TkboPropertyEditor& editor,
                          const QString& current) {
  const int itemHeight = inspector.RowHeight();
  // The editor gets the row height before it is asked for values, and the delegate later reads the
  // height back from it.
  editor.SetItemHeight(itemHeight);
  editor.GetValues();
  const QStringList values = editor.Values().ToQStringList();
  if (values.isEmpty()) return nullptr;

  auto* popup = new TkboPopupForm(&inspector);
  auto* layout = new QVBoxLayout(popup);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* list = new QListWidget(popup);
  list->setObjectName(QStringLiteral("ValueList"));
  list->setAccessibleName(QStringLiteral("Values"));
  list->setUniformItemSizes(true);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  layout->addWidget(list);
  const bool ownerDraw = editor.GetAttributes().Contains(paOwnerDraw);
  if (ownerDraw) list->setItemDelegate(new OwnerDrawnEntries(editor, list));
  int widest = 0;
  for (const QString& value : values) {
    auto* item = new QListWidgetItem(value, list);
    item->setSizeHint(QSize(0, itemHeight));
    widest = std::max(widest, list->fontMetrics().horizontalAdvance(value));
    if (value == current) list->setCurrentItem(item);
  }
  widest += 8;
  if (ownerDraw) widest += editor.GetExtraLBSize();
  const int rows = std::min(int(values.size()), kMaxListRows);
  const bool scrolls = values.size() > kMaxListRows;
  list->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  if (scrolls) widest += list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  list->setFrameShape(QFrame::Box);
  list->setLineWidth(1);

  const TkboInspectorEdit& edit = *inspector.Edit();
  const QPoint corner = edit.mapToGlobal(QPoint(0, edit.height()));
  const QScreen* screen = inspector.screen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
  popup->setGeometry(kboValueListRect(corner, inspector.Grid()->width() - inspector.SplitPos(), widest, rows,
                                      itemHeight, area));
  // The popup is the connection's context, so the slot goes with it, and the inspector it refers
  // to is the popup's parent. text() returns a copy, which stays valid while ChooseFromList closes
  // the list.
  QObject::connect(
      list, &QListWidget::itemClicked, popup,
      kboGuardedSlot([&inspector](QListWidgetItem* item) { inspector.ChooseFromList(item->text()); }));
  popup->show();
  list->setFocus();
  return popup;
}
