// A panel that hosts plain controls inside a tool bar (the preview's zoom box
// and page number field): no bevels, 8 by 8 pixels until a form sizes it;
// its children are placed by their own positions, as on any panel.
#pragma once

#include <QFrame>

class TkboTBPanel : public QFrame {
  Q_OBJECT
 public:
  explicit TkboTBPanel(QWidget* parent = nullptr) : QFrame(parent) {
    setFrameShape(QFrame::NoFrame);
    resize(8, 8);
  }
};
