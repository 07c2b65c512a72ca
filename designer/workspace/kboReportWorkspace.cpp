/*
 * Ties the report-page model to Qt widgets. The constructor gives the model callbacks that read
 * and set the scroll position and that open or close the field list. A field picked there returns
 * to the model through the error guard, and the form's destruction reports the list as closed.
 * Painting uses a painter made afresh for the area asked for.
 */
#include "designer/workspace/kboReportWorkspace.h"

#include <QScrollArea>
#include <QScrollBar>

#include "designer/popup/kboPopupForm.h"
#include "designer/workspace/kboFieldListPopup.h"
#include "designer/workspace/kboReportWorkspacePaint.h"
#include "model/util/kboErrorGuard.h"

TDesignerWorkspace::TDesignerWorkspace(QWidget* parent, kbo::WeakList<TkboComponent>& objects,
                                       kbo::WeakList<TkboComponent>& selectedObjects)
    : TkboDesignerWorkspace(parent, std::make_unique<TDesignerWorkspaceModel>(objects, selectedObjects)) {
  setAcceptDrops(true);
  TDesignerWorkspaceModel& m = Model();
  // Without a scroll box, the parent's area stands for its view.
  m.ScrollBoxSize = [this] {
    if (QScrollArea* box = ScrollBox()) return box->viewport()->size();
    return parentWidget() ? parentWidget()->size() : size();
  };
  m.ScrollPosition = [this] {
    QScrollArea* box = ScrollBox();
    return box ? QPoint(box->horizontalScrollBar()->value(), box->verticalScrollBar()->value()) : QPoint();
  };
  // With no scroll box the request is dropped, in keeping with the zero position reported above.
  m.SetScrollPosition = [this](int x, int y) {
    if (QScrollArea* box = ScrollBox()) {
      box->horizontalScrollBar()->setValue(x);
      box->verticalScrollBar()->setValue(y);
    }
  };
  m.ShowFieldList = [this](const TkboFieldListRequest& request) {
    if (FFieldListPopup) FFieldListPopup->close();
    FFieldListPopup = kboShowFieldList(
        this, request, [this](const QString& field) { kboGuarded([&] { Model().ChooseField(field); }); });
    // A list replaced by a newer one leaves the newer one's state alone.
    // The form is half destroyed by then: it is only compared, never cast.
    FOpenFieldList = FFieldListPopup;
    connect(FFieldListPopup, &QObject::destroyed, this, [this](QObject* gone) {
      if (gone != FOpenFieldList) return;
      FOpenFieldList = nullptr;
      Model().FieldListClosed();
    });
  };
  m.CloseFieldList = [this] {
    if (FFieldListPopup) FFieldListPopup->close();
  };
}

// The form goes first, while this object's members and the model still exist: its destroyed signal
// runs the handler that calls the model.
TDesignerWorkspace::~TDesignerWorkspace() { delete FFieldListPopup.data(); }

std::unique_ptr<TkboWorkspacePainter> TDesignerWorkspace::NewPainter(const QRect& area) {
  return std::make_unique<TDesignerWorkspacePainter>(Model(), area, size());
}
