#include "designtools/components/kboDialogControlEditor.h"

#include "designer/seams/kboToolWindows.h"
#include "designer/window/kboDesignerForm.h"
#include "designtools/code/kboEventCode.h"
#include "model/data/kboDialogComponent.h"
#include "model/report/kboReport.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboDialogControlEditor, c) {}

namespace {

// Shows the code page with the caret at Column of Line (from 1).
void ShowCode(TkboCustomDesigner& designer, int column, int line) {
  auto* form = dynamic_cast<TkboDesignerForm*>(&designer);
  if (!form) return;
  form->SwitchToCodeWindow();
  if (TkboCustomSyntaxMemo* code = form->CodeWindow()) {
    if (line > 0) code->SetPos(column, line);
    code->update();
  }
}

}  // namespace

bool TkboDialogControlEditor::Edit() {
  auto* control = kbo::As<TkboDialogControl>(Component());
  if (!control || !Designer() || !Designer()->GetCode()) return false;
  TStrings& code = *Designer()->GetCode();
  const QString language = Designer()->Report()->ScriptLanguage();
  // The body of a procedure is the third line after its heading.
  constexpr int bodyOffset = 3;
  if (!control->OnClick.isEmpty()) {
    const int found = kboLocateEventHandler(code, language, control->OnClick);
    ShowCode(*Designer(), 1, found < 0 ? 0 : found + bodyOffset);
    return false;
  }
  control->OnClick = control->Name() + QStringLiteral("OnClick");
  const int found = kboLocateEventHandler(code, language, control->OnClick);
  const int line =
      found < 0 ? kboAddEventHandler(code, language, QStringLiteral("TkboNotifyEvent"), control->OnClick)
                : found + bodyOffset;
  ShowCode(*Designer(), 3, line);
  return true;
}
