/*
 * Reaches the designer window behind a property editor by a dynamic cast, which gives null for any
 * other designer or none.
 */
#include "designtools/propeditors/kboEditorDesigner.h"

#include "designer/window/kboDesignerForm.h"
#include "model/propedit/kboPropertyEditor.h"

TkboDesignerForm* kboEditorForm(const TkboPropertyEditor& editor) {
  return dynamic_cast<TkboDesignerForm*>(editor.Designer());
}

TkboDesignerUnits kboEditorUnits(const TkboPropertyEditor& editor) {
  const TkboDesignerForm* form = kboEditorForm(editor);
  return form ? form->Core().Units() : duPixels;
}
