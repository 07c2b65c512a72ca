// The wizard's style and layout previews: every view of a small sample
// report drawn at scale 1, 10 pixels in from the corner, on the window
// colour inside a black frame.
#pragma once

#include <QWidget>

class TkboReport;

class TkboWizardSample : public QWidget {
 public:
  explicit TkboWizardSample(QWidget* parent = nullptr) : QWidget(parent) {}

  // The report shown; not owned, null shows the empty frame.
  void SetReport(TkboReport* value);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TkboReport* FReport = nullptr;
};
