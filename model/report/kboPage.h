// The page kinds of a report.
#pragma once

#include "model/kernel/kboComponent.h"

class QWidget;
class TkboSubreport;

// The common base of the pages.
class TkboPage : public TkboComponent {
  KBO_CLASS(TkboPage, TkboComponent)
 public:
  using TkboComponent::TkboComponent;
  TkboPage* AsPage() override { return this; }
  // Whether bands on the page snap to whole character cells (dot-matrix
  // pages answer true).
  virtual bool HasCharacterCells() const { return false; }
  // The subreport that embeds the page; only report pages keep one.
  virtual TkboSubreport* SubReport() const { return nullptr; }
  virtual void SetSubReport(TkboSubreport* value) {}
};

// A page that is a window; the positions of its controls are their own.
class TkboDialogPage : public TkboPage {
  KBO_CLASS(TkboDialogPage, TkboPage)
 public:
  using TkboPage::TkboPage;
  // The window in which the page's controls live; null while it has none.
  virtual QWidget* Form() const { return nullptr; }
  bool IsWindowOrigin() const override { return true; }
};
