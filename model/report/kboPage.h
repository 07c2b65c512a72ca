// The page kinds of a report.
#pragma once

#include "model/kernel/kboComponent.h"

class QWidget;

// The common base of the pages.
class TkboPage : public TkboComponent {
  KBO_CLASS(TkboPage, TkboComponent)
 public:
  using TkboComponent::TkboComponent;
  TkboPage* AsPage() override { return this; }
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
