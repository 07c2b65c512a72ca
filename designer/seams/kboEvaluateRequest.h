// What the evaluate dialog (TkboDesignerDialog::ddEvaluate) is opened on:
// the script in which expressions run, the expression to start from, and
// watch mode, in which the dialog only asks for the expression and gives it
// back here when confirmed.
#pragma once

#include <QString>

#include "platform/kernel/kboClasses.h"

class TzqScript;

class TkboEvaluateRequest : public TObject {
  KBO_CLASS(TkboEvaluateRequest, TObject)
 public:
  TzqScript* Script = nullptr;
  QString Expression;
  bool IsWatch = false;
};
