// The design workspace's widget and the margins panel behind it. The widget
// holds the model, forwards input to it and paints it; the panel shows the
// whole sheet and always lies right under the workspace in the same parent.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "designer/workspace/kboWorkspaceModel.h"

class TkboDesignerWorkspace;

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
  TkboDesignerWorkspace(QWidget* parent, QList<TkboComponent*>& objects,
                        QList<TkboComponent*>& selectedObjects);
  ~TkboDesignerWorkspace() override;

  TkboWorkspaceModel& Model() const { return *FModel; }
  TMarginsPanel* MarginsPanel() const { return FMarginsPanel; }
  // Gives the margins panel the new parent first, so it stays under the
  // workspace.
  void SetParent(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  // The keyboard (kboWorkspaceKeyInput.cpp); Tab stays here.
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void ApplyGeometry();
  void SetUpKeyboard();

  std::unique_ptr<TkboWorkspaceModel> FModel;
  QPointer<TMarginsPanel> FMarginsPanel;
};
