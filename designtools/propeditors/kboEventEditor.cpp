#include "designtools/propeditors/kboEventEditor.h"

#include "designer/options/kboDesigner.h"
#include "designer/seams/kboToolWindows.h"
#include "designer/window/kboDesignerForm.h"
#include "designtools/code/kboEventCode.h"
#include "designtools/code/kboShowCode.h"
#include "designtools/propeditors/kboEditorDesigner.h"
#include "model/report/kboReport.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboException.h"

KBO_CLASS_INFO(TkboEventProperty, c) {}

void TkboEventProperty::GetValues() {
  TkboPropertyEditor::GetValues();
  TkboDesignerForm* form = kboEditorForm(*this);
  if (!form) return;
  kboListEventHandlers(*form->GetCode(), form->Report()->ScriptLanguage(), GetPropInfo()->Type(), Values());
}

bool TkboEventProperty::Edit() {
  TkboDesignerForm* form = kboEditorForm(*this);
  const TkboComponent* obj = GetReportComponent();
  if (!form || !obj || !form->IsOperationAllowed(drDontEditReportScript)) return false;
  TStrings& lines = *form->GetCode();
  const QString language = form->Report()->ScriptLanguage();
  QString name = GetValue();
  if (!name.isEmpty()) {
    const int found = kboLocateEventHandler(lines, language, name);
    if (found >= 0) {
      kboShowCodeAt(*form, 1, found + kboHandlerBodyOffset);
      return false;
    }
    // A name whose procedure is gone gets it back, as an empty event gets
    // a new one.
  } else {
    name = obj->Name() + GetName();
    if (obj->IsAncestor()) name += QLatin1String("_inherited");
    SetStrValue(name);
  }
  const int header = kboLocateEventHandler(lines, language, name);
  int body = header + kboHandlerBodyOffset;
  if (header < 0) {
    body = kboAddEventHandler(lines, language, GetPropInfo()->Type(), name);
    if (body < 0) {
      SetStrValue(QString());
      throw Exception(kboGet("dsCantFindProc"));
    }
    if (TkboCustomSyntaxMemo* code = form->CodeWindow()) code->SetModified(true);
  }
  kboShowCodeAt(*form, 3, body);
  return true;
}
