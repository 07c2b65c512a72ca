/*
 * Builds a popup form around a list of names, places it over the workspace and returns while it is
 * still open. The choice arrives later, through the callback, when an item is clicked. The
 * delegate paints each row itself and fixes its height, which lets the list treat its rows as
 * equal in size.
 */
#include "designer/workspace/kboFieldListPopup.h"

#include <QApplication>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "designer/popup/kboPopupForm.h"
#include "designer/workspace/kboReportWorkspaceModel.h"
#include "model/util/kboRes.h"

namespace {

constexpr int FieldImage = 54;
constexpr int ItemHeight = 16;

// The field image at the item's corner, the name beside it.
class TFieldItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // The base class's painting is not called, so the background has to be filled here for selected
  // and plain rows alike.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
    const QImage image = kboResources().DesignButtonImages().Image(FieldImage);
    if (!image.isNull()) painter->drawImage(option.rect.topLeft(), image);
    painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
    // The 20 pixels on the left are kept for the image even when it is missing, so the names stay
    // aligned.
    const QRect text = option.rect.adjusted(20, 1, 0, 0);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignTop, index.data().toString());
  }

  // The height ignores the font, which keeps the rows as uniform as setUniformItemSizes promises
  // the list.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), ItemHeight};
  }
};

}  // namespace

// Choose is copied into the click's connection, because the caller's function object may be gone
// by then.
TkboPopupForm* kboShowFieldList(QWidget* workspace, const TkboFieldListRequest& request,
                                const std::function<void(const QString&)>& choose) {
  auto* form = new TkboPopupForm(QApplication::activeWindow());
  form->setObjectName(QStringLiteral("FieldListPopup"));
  auto* list = new QListWidget(form);
  list->setObjectName(QStringLiteral("FieldListBox"));
  // A view does not take ownership of its delegate; the list as parent frees it.
  list->setItemDelegate(new TFieldItemDelegate(list));
  list->setUniformItemSizes(true);
  auto* layout = new QVBoxLayout(form);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list);
  list->addItems(request.Fields);
  // A negative index leaves the current row unset. The items must be in the list before a row can
  // be chosen.
  if (request.Selected >= 0) list->setCurrentRow(request.Selected);
  // Choosing closes the form, which is freed only after the click.
  QObject::connect(list, &QListWidget::itemClicked, form,
                   [choose](QListWidgetItem* item) { choose(item->text()); });
  // Bounds are in the workspace's client pixels: the corner is mapped to the screen, the size
  // needs no change.
  form->setGeometry(QRect(workspace->mapToGlobal(request.Bounds.topLeft()), request.Bounds.size()));
  form->show();
  return form;
}
