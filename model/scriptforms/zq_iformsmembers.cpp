/*
 * Carries out what scripts do to controls, combo and list boxes, forms and the application object:
 * method calls, property reads and property writes. The kMembers table in zq_iformsrtti.cpp pairs
 * a class with its functions here. Each function takes the object as a TObject, uses it as that
 * class through Self and compares the member's name in turn. Objects and plain values travel as
 * Variants, and a call with no value of its own ends at the closing return 0. The functions keep
 * no state; it stays in the controls.
 */
#include "model/scriptforms/zq_iformsmembers.h"

#include "model/controls/kboForms.h"
#include "model/controls/kboStdCtrls.h"
#include "platform/ui/kboDialogs.h"

namespace zq_iformsrtti {

using namespace zq_iclassesrtti;

Variant CallControl(TObject* instance, const QString& name, TzqMethodHelper* caller) {
  auto& control = Self<TControl>(instance);
  if (name == u"HIDE") control.Hide();
  if (name == u"SHOW") control.Show();
  // The four arguments follow the declared order ALeft, ATop, AWidth, AHeight, so the registered
  // declaration and these indexes must change together.
  if (name == u"SETBOUNDS")
    control.SetBounds(IntArg(caller, 0), IntArg(caller, 1), IntArg(caller, 2), IntArg(caller, 3));
  return 0;
}

Variant GetControl(TObject* instance, const QString& name) {
  if (name == u"PARENT") return zqObjectToVariant(Self<TControl>(instance).Parent());
  return 0;
}

void SetControl(TObject* instance, const QString& name, const Variant& value) {
  // Anything but a window control (or nil) is refused by its class.
  if (name == u"PARENT") Self<TControl>(instance).SetParent(zqVariantToObject<TWinControl>(value));
}

Variant CallWinControl(TObject* instance, const QString& name, TzqMethodHelper*) {
  if (name == u"SETFOCUS") Self<TWinControl>(instance).SetFocus();
  return 0;
}

Variant GetComboBox(TObject* instance, const QString& name) {
  if (name == u"DROPPEDDOWN") return Self<TCustomComboBox>(instance).DroppedDown();
  if (name == u"ITEMINDEX") return Self<TCustomComboBox>(instance).ItemIndex();
  return 0;
}

void SetComboBox(TObject* instance, const QString& name, const Variant& value) {
  if (name == u"DROPPEDDOWN") Self<TCustomComboBox>(instance).SetDroppedDown(value.AsBoolean());
  if (name == u"ITEMINDEX") Self<TCustomComboBox>(instance).SetItemIndex(value.AsInteger());
}

Variant CallListBox(TObject* instance, const QString& name, TzqMethodHelper* caller) {
  // An indexed property is served as a call: reading Selected[2] comes as SELECTED.GET with 2 as
  // argument 0.
  if (name == u"SELECTED.GET") return Self<TCustomListBox>(instance).Selected(IntArg(caller, 0));
  // For Selected[2] := True the index is still argument 0, while the new value comes apart from
  // the arguments, through SetValueArg.
  if (name == u"SELECTED.SET")
    Self<TCustomListBox>(instance).SetSelected(IntArg(caller, 0), caller->SetValueArg().AsBoolean());
  return 0;
}

Variant GetListBox(TObject* instance, const QString& name) {
  if (name == u"SELCOUNT") return Self<TCustomListBox>(instance).SelCount();
  if (name == u"ITEMINDEX") return Self<TCustomListBox>(instance).ItemIndex();
  return 0;
}

void SetListBox(TObject* instance, const QString& name, const Variant& value) {
  if (name == u"ITEMINDEX") Self<TCustomListBox>(instance).SetItemIndex(value.AsInteger());
}

Variant CallForm(TObject* instance, const QString& name, TzqMethodHelper* caller) {
  auto& form = Self<TCustomForm>(instance);
  if (name == u"CLOSE") form.Close();
  if (name == u"HIDE") form.Hide();
  if (name == u"SHOW") form.Show();
  if (name == u"SHOWMODAL") {
    // Without a user the form is not shown: it answers as cancelled.
    if (!CalledUnattended(caller)) return form.ShowModal();
    // The result is stored as well as returned, so a script that reads ModalResult after the call
    // finds the same answer.
    form.SetModalResult(mrCancel);
    return int(mrCancel);
  }
  return 0;
}

Variant GetForm(TObject* instance, const QString& name) {
  if (name == u"MODALRESULT") return Self<TCustomForm>(instance).ModalResult();
  if (name == u"CANVAS") return zqObjectToVariant(Self<TCustomForm>(instance).Canvas());
  return 0;
}

void SetForm(TObject* instance, const QString& name, const Variant& value) {
  if (name == u"MODALRESULT") Self<TCustomForm>(instance).SetModalResult(value.AsInteger());
}

Variant CallApplication(TObject* instance, const QString& name, TzqMethodHelper*) {
  auto& application = Self<TApplication>(instance);
  if (name == u"MINIMIZE") application.Minimize();
  if (name == u"PROCESSMESSAGES") application.ProcessMessages();
  if (name == u"RESTORE") application.Restore();
  return 0;
}

Variant GetApplication(TObject* instance, const QString& name) {
  if (name == u"EXENAME") return Self<TApplication>(instance).ExeName();
  return 0;
}

}  // namespace zq_iformsrtti
