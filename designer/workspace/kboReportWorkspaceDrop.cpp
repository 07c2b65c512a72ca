// Qt's drag and drop on the report-page workspace: the drag's MIME type
// tells the source; what a data-tree drop creates is read from the data
// tree's selection at drop time.
#include <QDragEnterEvent>
#include <QMimeData>
#include <optional>

#include "designer/controls/kboRuler.h"
#include "designer/seams/kboToolWindows.h"
#include "designer/workspace/kboReportWorkspace.h"
#include "model/util/kboErrorGuard.h"

namespace {

std::optional<TkboDragSource> SourceOf(const QMimeData* mime) {
  if (!mime) return std::nullopt;
  if (mime->hasFormat(QString::fromLatin1(kboDataTreeMimeType)) ||
      mime->hasFormat(QString::fromLatin1(kboDataSetMimeType)))
    return TkboDragSource::DataTree;
  if (mime->hasFormat(TkboRuler::MimeType()))
    return mime->data(TkboRuler::MimeType()) == "left" ? TkboDragSource::LeftRuler : TkboDragSource::TopRuler;
  return std::nullopt;
}

}  // namespace

void TDesignerWorkspace::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void TDesignerWorkspace::dragMoveEvent(QDragMoveEvent* event) {
  const std::optional<TkboDragSource> source = SourceOf(event->mimeData());
  const QPoint at = event->position().toPoint();
  bool accepted = false;
  if (source) kboGuarded([&] { accepted = Model().DragOver(*source, at.x(), at.y()); });
  if (accepted) {
    event->acceptProposedAction();
    update();
  } else {
    event->ignore();
  }
}

// Leaving mid-drag ends the insertion: nothing is created.
void TDesignerWorkspace::dragLeaveEvent(QDragLeaveEvent* event) {
  kboGuarded([&] { Model().EndDrag(); });
  event->accept();
  update();
}

void TDesignerWorkspace::dropEvent(QDropEvent* event) {
  const std::optional<TkboDragSource> source = SourceOf(event->mimeData());
  if (!source) return event->ignore();
  const QPoint at = event->position().toPoint();
  kboGuarded([&] { Model().DragDrop(*source, at.x(), at.y()); });
  event->acceptProposedAction();
  update();
}
