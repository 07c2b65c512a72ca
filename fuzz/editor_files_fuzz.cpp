// A file the user picks in the style or variables editor (the first byte
// chooses which), loaded into the editor's working copy from outside bytes;
// the tree it fills is walked, and a dictionary goes through list editing.
// A bad file must raise and leave the editor as it was.
#include <QTemporaryFile>
#include <QTreeWidgetItemIterator>

#include "editors/kboEditorsInit.h"
#include "editors/style/kboStyleEditor.h"
#include "editors/variables/kboVarEditor.h"
#include "editors/variables/kboVarList.h"
#include "fuzz/kboFuzz.h"
#include "platform/kernel/kboStringList.h"

KBO_FUZZ_TARGET(editor_files, data, size) {
  kbofuzz::Start();
  static const bool editors = (kbo::InitEditors(), true);
  (void)editors;
  kbofuzz::Input input(data, size);
  const bool styles = input.Byte() & 1;
  QTemporaryFile file;
  if (!file.open()) return 0;
  file.write(input.Rest());
  file.close();
  try {
    if (styles) {
      TkboStyleEditorForm form(nullptr);
      form.LoadFile(file.fileName());
      for (int i = 0; i < form.StylesTV->topLevelItemCount(); ++i)
        form.StylesTV->setCurrentItem(form.StylesTV->topLevelItem(i));
    } else {
      TkboVarEditorForm form(nullptr);
      form.LoadFile(file.fileName());
      for (QTreeWidgetItemIterator it(form.VarTree); *it; ++it) form.VarTree->setCurrentItem(*it);
      TStringList lines;
      kboVariablesToLines(form.Variables(), lines);
      TkboVariables rebuilt;
      kboVariablesFromLines(lines, form.Variables(), rebuilt);
    }
  } catch (const Exception&) {
  }
  return 0;
}
