/*
 * Leads a double click on a dialog control to its click handler in the script. A control that
 * names a handler is only shown the code, while one without gets a name and, where needed, a new
 * handler.
 */
#include "designtools/components/kboDialogControlEditor.h"

#include "designtools/code/kboEventCode.h"
#include "designtools/code/kboShowCode.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/data/kboDialogComponent.h"
#include "model/report/kboReport.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboDialogControlEditor, c) {}

bool TkboDialogControlEditor::Edit() {
  auto* control = kbo::As<TkboDialogControl>(Component());
  if (!control || !Designer() || !Designer()->GetCode()) return false;
  TStrings& code = *Designer()->GetCode();
  const QString language = Designer()->Report()->ScriptLanguage();
  if (!control->OnClick.isEmpty()) {
    const int found = kboLocateEventHandler(code, language, control->OnClick);
    // A handler that is named but not found in the script gives 0.
    kboShowCodeAt(*Designer(), 1, found < 0 ? 0 : found + kboHandlerBodyOffset);
    return false;
  }
  // A control named Button1 gets the handler Button1OnClick.
  control->OnClick = control->Name() + QStringLiteral("OnClick");
  // Searching first reuses a handler of that name already in the script.
  const int found = kboLocateEventHandler(code, language, control->OnClick);
  const int line =
      found < 0 ? kboAddEventHandler(code, language, QStringLiteral("TkboNotifyEvent"), control->OnClick)
                : found + kboHandlerBodyOffset;
  kboShowCodeAt(*Designer(), 3, line);
  return true;
}
