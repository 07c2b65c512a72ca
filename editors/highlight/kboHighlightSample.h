// The highlight editor's sample: a centred "Sample" text object with the
// highlight applied as its switches say.
#pragma once

#include <QWidget>

class TkboHighlight;

class TkboHighlightSample : public QWidget {
 public:
  // Named as it reads, for a screen reader.
  explicit TkboHighlightSample(QWidget* parent = nullptr) : QWidget(parent) {
    setAccessibleName(QStringLiteral("Sample"));
  }

  // Not owned; null shows an empty sample.
  void SetHighlight(TkboHighlight* value);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TkboHighlight* FHighlight = nullptr;
};
