// Bands: horizontal strips of a page that hold views.
#pragma once

#include "model/kernel/kboComponent.h"

class TkboBand : public TkboReportComponent {
  KBO_CLASS(TkboBand, TkboReportComponent)
 public:
  using TkboReportComponent::TkboReportComponent;
  // The engine places bands anew on every page.
  bool DiffAlwaysWritesTop() const override { return true; }
};

// A plain container of objects for the engine and the prepared pages.
class TkboNullBand : public TkboBand {
  KBO_CLASS(TkboNullBand, TkboBand)
 public:
  using TkboBand::TkboBand;
  bool AllDiffWritesPosition() const override { return true; }
};
