/*
 * Lists the script procedures that fit an event and takes the user to the chosen one, writing it
 * first if needed. Edit looks the name up in the script, makes a name when the event is empty,
 * adds the missing procedure and then shows the code at its body.
 */
#include "designtools/propeditors/kboEventEditor.h"

#include "designer/options/kboDesigner.h"
#include "designer/seams/kboDesignerServices.h"
#include "designer/seams/kboToolWindows.h"
#include "designtools/code/kboEventCode.h"
#include "designtools/code/kboShowCode.h"
#include "designtools/propeditors/kboEditorDesigner.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/report/kboReport.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboException.h"

KBO_CLASS_INFO(TkboEventProperty, c) {}

void TkboEventProperty::GetValues() {
  TkboPropertyEditor::GetValues();
  // The services come from the editor's designer, so having them also means Designer() can be
  // dereferenced below.
  if (!kboEditorServices(*this)) return;
  kboListEventHandlers(*Designer()->GetCode(), Designer()->Report()->ScriptLanguage(), GetPropInfo()->Type(),
                       Values());
}

bool TkboEventProperty::Edit() {
  TkboDesignerServices* services = kboEditorServices(*this);
  const TkboComponent* obj = GetReportComponent();
  if (!services || !obj || !services->IsOperationAllowed(drDontEditReportScript)) return false;
  TkboCustomDesigner& designer = *Designer();
  TStrings& lines = *designer.GetCode();
  const QString language = designer.Report()->ScriptLanguage();
  QString name = GetValue();
  if (!name.isEmpty()) {
    const int found = kboLocateEventHandler(lines, language, name);
    if (found >= 0) {
      kboShowCodeAt(designer, 1, found + kboHandlerBodyOffset);
      return false;
    }
    // A name whose procedure is gone gets it back, as an empty event gets
    // a new one.
  } else {
    // On an object Memo1, a GetName() of OnClick gives Memo1OnClick, or Memo1OnClick_inherited
    // when the object comes from an ancestor report.
    name = obj->Name() + GetName();
    if (obj->IsAncestor()) name += QLatin1String("_inherited");
    SetStrValue(name);
  }
  // Searched again because a name just made may already exist in the script; that procedure is
  // then used, not written twice.
  const int header = kboLocateEventHandler(lines, language, name);
  int body = header + kboHandlerBodyOffset;
  if (header < 0) {
    body = kboAddEventHandler(lines, language, GetPropInfo()->Type(), name);
    if (body < 0) {
      // The event must not keep a name that has no procedure.
      SetStrValue(QString());
      throw Exception(kboGet("dsCantFindProc"));
    }
    if (TkboCustomSyntaxMemo* code = services->CodeWindow()) code->SetModified(true);
  }
  kboShowCodeAt(designer, 3, body);
  return true;
}
