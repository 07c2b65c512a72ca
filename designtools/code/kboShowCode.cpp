#include "designtools/code/kboShowCode.h"

#include "designer/seams/kboToolWindows.h"
#include "designer/window/kboDesignerForm.h"

void kboShowCodeAt(TkboCustomDesigner& designer, int column, int line) {
  auto* form = dynamic_cast<TkboDesignerForm*>(&designer);
  if (!form) return;
  form->SwitchToCodeWindow();
  if (TkboCustomSyntaxMemo* code = form->CodeWindow()) {
    if (line > 0) code->SetPos(column, line);
    code->update();
  }
}
