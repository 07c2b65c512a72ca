#include "designtools/propeditors/kboEditorDesigner.h"

#include "designer/seams/kboDesignerServices.h"
#include "model/propedit/kboPropertyEditor.h"

TkboDesignerServices* kboEditorServices(const TkboPropertyEditor& editor) {
  return kboDesignerServices(editor.Designer());
}

TkboDesignerUnits kboEditorUnits(const TkboPropertyEditor& editor) {
  const TkboDesignerServices* services = kboEditorServices(editor);
  return services ? services->DesignerUnits() : duPixels;
}
