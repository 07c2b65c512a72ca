// The alignment palette: each button runs its command on the selection and
// marks the report modified, even when every object was skipped; a
// selection too small for the command leaves the report alone.
#include "designer/window/kboAlignCommands.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/workspace/kboDesignerWorkspace.h"

void TkboDesignerForm::AlignClick(TkboAlignCommand command) {
  if (!Page() || !FWorkspace) return;
  const QSizeF area(FWorkspace->width() / FCore->Settings().Scale,
                    FWorkspace->height() / FCore->Settings().Scale);
  if (!kboAlign(command, SelectedObjects(), area)) return;
  ModifiedBy = this;
  SetModified(true);
}
