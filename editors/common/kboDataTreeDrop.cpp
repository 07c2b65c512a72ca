/*
 * Lets a memo take insert text from its data tree by drag and drop or by double click. An event
 * filter on the memo's viewport judges the drags, and both routes end in kboInsertFromDataTree,
 * which asks the tree for its text at that moment.
 */
#include "editors/common/kboDataTreeDrop.h"

#include <QDropEvent>
#include <QPlainTextEdit>

#include "designtools/trees/kboDataTree.h"
#include "model/util/kboErrorGuard.h"

namespace {

// Parented to the memo, so it is destroyed along with it and FMemo can't dangle; FTree is only
// borrowed.
class TDataTreeDrop : public QObject {
 public:
  TDataTreeDrop(QPlainTextEdit& memo, TkboDataTreeForm& tree) : QObject(&memo), FMemo(memo), FTree(tree) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        drag->setAccepted(!DraggedText(drag->source()).isEmpty());
        if (drag->isAccepted()) drag->acceptProposedAction();
        // Returning true even for a refused drag keeps the memo's own drag handling from accepting
        // text from elsewhere.
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        kboGuarded([&] {
          if (DraggedText(drop->source()).isEmpty()) return;
          kboInsertFromDataTree(FMemo, FTree);
          drop->acceptProposedAction();
        });
        return true;
      }
      default:
        return QObject::eventFilter(watched, event);
    }
  }

 private:
  // The insert text of a drag that comes from this memo's data tree.
  QString DraggedText(const QObject* source) const {
    // The drag's source may be a widget inside the tree form, so the parents are climbed until the
    // form itself turns up.
    for (const QObject* o = source; o; o = o->parent())
      if (o == &FTree) return FTree.GetInsertText(-1);
    return {};
  }

  QPlainTextEdit& FMemo;
  TkboDataTreeForm& FTree;
};

}  // namespace

void kboAcceptDataTreeDrops(QPlainTextEdit& memo, TkboDataTreeForm& tree) {
  memo.setAcceptDrops(true);
  // QPlainTextEdit is a scroll area and gets its drag events at the viewport; a filter on the memo
  // itself would miss them.
  memo.viewport()->installEventFilter(new TDataTreeDrop(memo, tree));
  tree.OnDblClick = [&memo, &tree] { kboInsertFromDataTree(memo, tree); };
}

void kboInsertFromDataTree(QPlainTextEdit& memo, const TkboDataTreeForm& tree) {
  const QString text = tree.GetInsertText(-1);
  if (text.isEmpty()) return;
  memo.textCursor().insertText(text);
  memo.setFocus();
}
