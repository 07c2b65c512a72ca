// The dialogs library of scripts: the common dialogs with their option
// types, and the message dialog, input box and input query. With no one to
// answer (TzqScript::IsUnattended) each gives its cancel answer at once.
#pragma once

#include "script/core/zq_iinterpreter.h"

namespace zq_idialogsrtti {

class TFunctions : public TzqRTTIModule {
 public:
  explicit TFunctions(TzqScript* script);

 private:
  static Variant CallMethod(TObject* instance, const kbo::ClassInfo* classType, const QString& methodName,
                            TzqMethodHelper* caller);
};

// ---- the three functions (zq_idialogsfunctions.cpp) ----
// The modal result of the button pressed; Buttons is a set of the scripts'
// TMsgDlgButtons, DlgType one of TMsgDlgType.
int MessageDlg(const QString& text, int dlgType, uint16_t buttons);
// Whether the user confirmed; Value is the text typed then, else kept.
bool InputQuery(const QString& caption, const QString& prompt, QString& value);

}  // namespace zq_idialogsrtti
