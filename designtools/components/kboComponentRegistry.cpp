#include "designtools/components/kboComponentRegistry.h"

#include "designtools/components/kboCustomMemoEditor.h"
#include "designtools/components/kboViewEditor.h"
#include "model/bases/kboRegistries.h"
#include "model/objects/kboMemoView.h"
#include "pages/dotmatrix/kboDMPClass.h"

namespace {

// The object classes and their editors, in the order of registration: the
// registry takes the exact class, else the last registered ancestor.
struct Registration {
  const kbo::ClassInfo& (*Component)();
  const kbo::ClassInfo& (*Editor)();
};

const Registration Registrations[] = {
    {TkboView::StaticClassInfo, TkboViewEditor::StaticClassInfo},
    {TkboMemoView::StaticClassInfo, TkboCustomMemoEditor::StaticClassInfo},
    {TkboSysMemoView::StaticClassInfo, TkboCustomMemoEditor::StaticClassInfo},
    {TkboDMPMemoView::StaticClassInfo, TkboCustomMemoEditor::StaticClassInfo},
};

}  // namespace

void kboRegisterComponentEditors() {
  for (const Registration& entry : Registrations)
    kboComponentEditors().Register(entry.Component(), entry.Editor());
}

void kboUnregisterComponentEditors() {
  for (const Registration& entry : Registrations) kboComponentEditors().Unregister(entry.Editor());
}
