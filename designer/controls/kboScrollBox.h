// The scroll box around the design workspace. A scroll area takes the arrow
// keys for scrolling and Tab for the focus; the workspace needs them for
// moving objects and stepping through them, so every key the box gets also
// goes to the widget it holds (or to that widget's focus proxy), the arrows
// only there, and Tab stays inside.
#pragma once

#include <QScrollArea>

class TkboScrollBox : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void PassOn(QKeyEvent* event);

  bool FPassing = false;
};
