/*
 * Switches to the code page before asking for the editor, and does nothing at all for a designer
 * that has no services.
 */
#include "designtools/code/kboShowCode.h"

#include "designer/seams/kboDesignerServices.h"
#include "designer/seams/kboToolWindows.h"

void kboShowCodeAt(TkboCustomDesigner& designer, int column, int line) {
  TkboDesignerServices* services = kboDesignerServices(&designer);
  if (!services) return;
  services->SwitchToCodeWindow();
  if (TkboCustomSyntaxMemo* code = services->CodeWindow()) {
    if (line > 0) code->SetPos(column, line);
    code->update();
  }
}
