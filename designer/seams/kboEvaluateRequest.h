// What the evaluate dialog (TkboDesignerDialog::ddEvaluate) is opened on:
// the script in which expressions run, the expression to start from, and
// watch mode, in which the dialog only asks for the expression and gives it
// back here when confirmed.
#pragma once

#include <QString>

#include "platform/kernel/kboClasses.h"
#include "platform/kernel/kboWeak.h"

class TzqScript;

class TkboEvaluateRequest : public TObject {
  KBO_CLASS(TkboEvaluateRequest, TObject)
 public:
  kbo::Weak<TzqScript> Script;
  QString Expression;
  bool IsWatch = false;
};
