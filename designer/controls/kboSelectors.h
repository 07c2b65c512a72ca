// The drop-down pickers of colours and line styles. A selector makes its own
// popup under the control that opened it, shows it, and lives on it: the
// popup frees both once a choice hides it or a click elsewhere closes it,
// so a host keeps a QPointer to the selector, never a raw pointer.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "platform/graphics/kboGraphics.h"

class TkboPopupForm;

class TkboCustomSelector : public QWidget {
 public:
  TkboPopupForm* Popup() const { return FPopup; }
  // Hides the popup, which then frees itself with the selector.
  void ClosePopup();

  std::function<void(QWidget* sender)> OnChanged;

 protected:
  // Shows a popup of Size under Owner.
  TkboCustomSelector(QWidget* owner, QSize size);

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  // A click released at Pos chooses.
  virtual void Choose(QPoint pos) = 0;
  // What the base paints: the border over the whole area.
  void PaintBorder(QPainter& painter) const;

  QPoint FHover{-1, -1};
  bool FPressed = false;
  // What the popup drops from; a dialog the selector opens stands over its
  // window.
  QPointer<QWidget> FOwner;

 private:
  TkboPopupForm* FPopup;
};

class TkboColorSelector : public TkboCustomSelector {
 public:
  explicit TkboColorSelector(QWidget* owner);

  TColor Color() const { return FColor; }
  void SetColor(TColor value) { FColor = value; }
  const QString& OtherCaption() const { return FOtherCaption; }
  void SetOtherCaption(const QString& value) { FOtherCaption = value; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void Choose(QPoint pos) override;

 private:
  // "Other...": the colour dialog, the popup gone while it runs.
  void ChooseOther();

  TColor FColor = clNone;
  QString FOtherCaption = QStringLiteral("Other...");
};

class TkboLineSelector : public TkboCustomSelector {
 public:
  explicit TkboLineSelector(QWidget* owner);

  int Style() const { return FStyle; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void Choose(QPoint pos) override;

 private:
  int FStyle = 0;
};

// Draws line style Style (0 .. 5: solid, dash, dot, dash-dot, dash-dot-dot,
// double) from X1 to X2 at Y; the double line is Gap above and below it.
void kboDrawLineStyle(QPainter& painter, int style, int x1, int x2, int y, int gap, bool thick);
