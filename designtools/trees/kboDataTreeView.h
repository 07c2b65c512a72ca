// A tree of the data tree: read-only, without a header, draggable, and
// dragging what its owner says (the owner sets MakeMimeData).
#pragma once

#include <QTreeWidget>
#include <functional>

class TkboDataTreeView : public QTreeWidget {
 public:
  explicit TkboDataTreeView(QWidget* parent = nullptr);

  std::function<QMimeData*()> MakeMimeData;

 protected:
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
};
