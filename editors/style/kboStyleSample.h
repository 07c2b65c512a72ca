// The style editor's sample: "Style sample" in a temporary text object that
// takes the style as a memo view would, centred in a grey-framed box.
#pragma once

#include <QWidget>

#include "model/objects/kboMemoView.h"
#include "platform/kernel/kboClasses.h"

class TkboStyleItem;

// The text object the sample draws: the style applied (by its apply
// flags), gaps of 20 and 10, and sized to its text.
kbo::Owned<TkboMemoView> kboMakeStyleSample(TkboStyleItem* style);

class TkboStyleSample : public QWidget {
 public:
  explicit TkboStyleSample(QWidget* parent = nullptr) : QWidget(parent) {}

  // The style shown; not owned, null shows the empty box.
  void SetStyle(TkboStyleItem* value);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TkboStyleItem* FStyle = nullptr;
};
