// The subreport: a view that embeds another report page, which the engine
// runs in its place. It never goes into prepared pages itself.
#pragma once

#include "model/objects/kboView.h"

class TkboPage;

class TkboSubreport : public TkboView {
  KBO_CLASS(TkboSubreport, TkboView)
 public:
  using TkboView::TkboView;
  // Not in prepared pages; four frame lines, "Tahoma" 8 and silver, over
  // what the parent gave.
  void AfterConstruction() override;
  // The embedded page forgets this subreport.
  void BeforeDestruction() override;
  QString GetDescription() const override;
  // The view, then its name at the top left.
  void Draw(TCanvas* canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;

  // The embedded page, not owned; it points back at this subreport while it
  // is embedded here.
  TkboPage* Page() const { return FPage; }
  void SetPage(TkboPage* value);

  bool PrintOnParent = false;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TkboPage* FPage = nullptr;
};
