// The fill editor's sample: white, the fill drawn over all of it by its own
// Draw, and a frame around.
#pragma once

#include <QWidget>

class TkboCustomFill;

class TkboFillSample : public QWidget {
 public:
  explicit TkboFillSample(QWidget* parent = nullptr) : QWidget(parent) {}

  // The fill shown; not owned, null shows white.
  void SetFill(TkboCustomFill* value);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TkboCustomFill* FFill = nullptr;
};
