// The frame editor's sample: a "Sample" text inside the frame being edited,
// with corner marks; a click on a side asks to switch that side. The corners
// belong to no side.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "model/objects/kboFrame.h"

std::optional<TkboFrameType> kboFrameSampleSide(int x, int y, int width, int height);

class TkboFrameSampleControl : public QWidget {
 public:
  explicit TkboFrameSampleControl(QWidget* parent = nullptr);

  // The editor's frame; not owned.
  TkboFrame* Frame() const { return FFrame; }
  void SetFrame(TkboFrame* value);

  // On: the side is not in the frame yet, and the click asks for it.
  std::function<void(TkboFrameType side, bool on)> OnFrameLineClicked;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  TkboFrame* FFrame = nullptr;
};
