// Views: report objects that draw themselves inside a band or on a page.
#pragma once

#include "model/kernel/kboComponent.h"

KBO_ENUM(TkboAlign, baNone, baLeft, baRight, baCenter, baWidth, baBottom, baClient)

class TkboView : public TkboReportComponent {
  KBO_CLASS(TkboView, TkboReportComponent)
 public:
  explicit TkboView(TComponent* owner);
  TkboAlign Align() const { return FAlign; }
  void SetAlign(TkboAlign value) { FAlign = value; }

 private:
  TkboAlign FAlign = baNone;
};
