// The workspace widget the designer creates: the report-page workspace's
// model, its painter, the scroll box for the hand and zoom tools, and the
// drop button's field list.
#pragma once

#include <QPointer>

#include "designer/popup/kboPopupForm.h"
#include "designer/workspace/kboDesignerWorkspace.h"
#include "designer/workspace/kboReportWorkspaceModel.h"

class TDesignerWorkspace : public TkboDesignerWorkspace {
 public:
  // The lists are the designer's, shared.
  TDesignerWorkspace(QWidget* parent, kbo::WeakList<TkboComponent>& objects,
                     kbo::WeakList<TkboComponent>& selectedObjects);
  ~TDesignerWorkspace() override;

  TDesignerWorkspaceModel& Model() const {
    return static_cast<TDesignerWorkspaceModel&>(TkboDesignerWorkspace::Model());
  }
  // The field list while it is open.
  TkboPopupForm* FieldListPopup() const { return FFieldListPopup; }

 protected:
  std::unique_ptr<TkboWorkspacePainter> NewPainter(const QRect& area) override;
  // Drags from the data tree and the rulers (kboReportWorkspaceDrop.cpp).
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QPointer<TkboPopupForm> FFieldListPopup;
  const QObject* FOpenFieldList = nullptr;
};
