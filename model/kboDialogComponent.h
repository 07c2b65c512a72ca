// Objects of dialog pages and of the data page: non-visual components, shown
// by the designer as icons, and controls that wrap a live widget.
#pragma once

#include "model/kboComponent.h"

// A non-visual object (datasets and database connections descend from it);
// it never reaches prepared pages.
class TkboDialogComponent : public TkboReportComponent {
  KBO_CLASS(TkboDialogComponent, TkboReportComponent)
 public:
  explicit TkboDialogComponent(TComponent* owner);
  void AfterConstruction() override;
};

// A control of a dialog page.
class TkboDialogControl : public TkboReportComponent {
  KBO_CLASS(TkboDialogControl, TkboReportComponent)
 public:
  using TkboReportComponent::TkboReportComponent;
};
