// What the members of the forms library do, one function a class.
#pragma once

#include "script/classes/zq_iclassesmembers.h"

namespace zq_iformsrtti {

// The name must come in upper case: HIDE matches, while Hide would match no branch, do nothing and
// answer 0.
Variant CallControl(TObject* instance, const QString& name, TzqMethodHelper* caller);
Variant GetControl(TObject* instance, const QString& name);
// A writer has no result, so a name it does not know passes without a sign.
void SetControl(TObject* instance, const QString& name, const Variant& value);
Variant CallWinControl(TObject* instance, const QString& name, TzqMethodHelper* caller);
Variant GetComboBox(TObject* instance, const QString& name);
void SetComboBox(TObject* instance, const QString& name, const Variant& value);
// Serves the indexed Selected too, which is why GetListBox and SetListBox have no branch for it.
Variant CallListBox(TObject* instance, const QString& name, TzqMethodHelper* caller);
Variant GetListBox(TObject* instance, const QString& name);
void SetListBox(TObject* instance, const QString& name, const Variant& value);
// SHOWMODAL may answer without showing the form.
Variant CallForm(TObject* instance, const QString& name, TzqMethodHelper* caller);
Variant GetForm(TObject* instance, const QString& name);
void SetForm(TObject* instance, const QString& name, const Variant& value);
Variant CallApplication(TObject* instance, const QString& name, TzqMethodHelper* caller);
Variant GetApplication(TObject* instance, const QString& name);

}  // namespace zq_iformsrtti
