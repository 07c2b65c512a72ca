/*
 * Turns the dictionary into lines and back by flipping one leading space: in the dictionary it
 * marks a category, in the text a variable.
 */
#include "editors/variables/kboVarList.h"

#include "model/data/kboVariables.h"
#include "platform/kernel/kboStringList.h"
#include "platform/values/kboUtf8.h"

namespace {

constexpr int MaxNameLength = 255;

// Blank when nothing but spaces and control characters is left.
bool IsBlank(const QString& line) {
  for (const QChar c : line)
    if (c > u' ') return false;
  return true;
}

}  // namespace

void kboVariablesToLines(const TkboVariables& variables, TStrings& lines) {
  lines.Clear();
  for (int i = 0; i < variables.Count(); ++i) {
    // The entry " Sales" gives the line "Sales", and the entry "Total" gives " Total".
    const QString& name = variables.Items(i)->Name();
    if (name.isEmpty())
      lines.Add(QString());
    else if (name.startsWith(u' '))
      lines.Add(Utf8Copy(name, 2, MaxNameLength));
    else
      lines.Add(u' ' + name);
  }
}

void kboVariablesFromLines(const TStrings& lines, const TkboVariables& old, TkboVariables& result) {
  // Result and Old must be different objects, or this would clear the values looked up below.
  result.Clear();
  for (int i = 0; i < lines.Count(); ++i) {
    const QString line = lines[i];
    if (IsBlank(line)) continue;
    const QString name = line.startsWith(u' ') ? Utf8Copy(line, 2, MaxNameLength) : u' ' + line;
    // Values are found by name, so a line with a changed name starts empty.
    result.SetVariable(name, old.IndexOf(name) >= 0 ? old.GetVariable(name) : Variant(QString()));
  }
}
