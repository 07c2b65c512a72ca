// The design workspace's widget and the margins panel behind it. The widget
// holds the model, forwards input to it and paints it; the panel shows the
// whole sheet and always lies right under the workspace in the same parent.
#pragma once

#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "designer/workspace/kboWorkspaceModel.h"

class QScrollArea;
class TkboDesignerWorkspace;
class TkboWorkspacePainter;

class TMarginsPanel : public QWidget {
 public:
  TMarginsPanel(QWidget* parent, TkboDesignerWorkspace* workspace);
  TkboDesignerWorkspace* Workspace() const { return FWorkspace; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  // Mouse input in the margins goes on to the workspace (kboMarginsPanelInput.cpp).
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  // The event in the workspace's client coordinates.
  void PassOn(QMouseEvent* event);

  TkboDesignerWorkspace* FWorkspace;
};

class TkboDesignerWorkspace : public QWidget {
 public:
  // The lists are the designer's, shared.
  TkboDesignerWorkspace(QWidget* parent, kbo::WeakList<TkboComponent>& objects,
                        kbo::WeakList<TkboComponent>& selectedObjects);
  ~TkboDesignerWorkspace() override;

  TkboWorkspaceModel& Model() const { return *FModel; }
  TMarginsPanel* MarginsPanel() const { return FMarginsPanel; }
  // Gives the margins panel the new parent first, so it stays under the
  // workspace.
  void SetParent(QWidget* parent);
  // The menu the right button pops up; none by default.
  QMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(QMenu* menu) { FPopupMenu = menu; }

 protected:
  // For a workspace that brings a model of its own.
  TkboDesignerWorkspace(QWidget* parent, std::unique_ptr<TkboWorkspaceModel> model);
  // The painter of one exposed area.
  virtual std::unique_ptr<TkboWorkspacePainter> NewPainter(const QRect& area);
  // The scroll box that holds the workspace's parent; null when none does.
  QScrollArea* ScrollBox() const;

  void paintEvent(QPaintEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

  // The keyboard (kboWorkspaceKeyInput.cpp); Tab stays here.
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void ApplyGeometry();
  void SetUpKeyboard();
  // The mouse's hooks of the model (kboDesignerWorkspaceMouse.cpp).
  void SetUpMouse();
  // Ends the model's gesture when Event shows that its release went
  // elsewhere: a move without the left button, or a new left press.
  void EndLostGesture(QMouseEvent* event);
  // A press, move or release to the model, in client pixels.
  void ForwardMouse(QMouseEvent* event);

  std::unique_ptr<TkboWorkspaceModel> FModel;
  QPointer<TMarginsPanel> FMarginsPanel;
  QPointer<QMenu> FPopupMenu;
};
