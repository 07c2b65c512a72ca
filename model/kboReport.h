// The report: the root of a report's object tree and the owner of its objects.
#pragma once

#include "model/kboComponent.h"
#include "platform/kboStringList.h"

class TkboReport : public TkboComponent {
  KBO_CLASS(TkboReport, TkboComponent)
 public:
  explicit TkboReport(TComponent* owner);
  // Errors of loading and preparing, sorted, each once.
  TStringList& Errors() { return FErrors; }

 private:
  TStringList FErrors;
};
