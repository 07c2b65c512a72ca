/*
 * Creates the designer window while callers see only the abstract TkboCustomDesigner type.
 */
#include "designer/window/kboDesignerWindowClass.h"

#include "designer/window/kboDesignerForm.h"

TkboCustomDesigner* kboCreateDesignerWindow(QWidget* owner, TkboReport* report, bool previewDesigner) {
  return TkboDesignerForm::Create(owner, report, previewDesigner);
}
