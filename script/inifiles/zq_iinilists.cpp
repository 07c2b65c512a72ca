// The module's operations on string lists: a list kept in a section as
// "Items0", "Items1" ... with "Count", and the values of a section.
#include "platform/kernel/kboScopeGuard.h"
#include "platform/kernel/kboStringList.h"
#include "script/core/zq_ilimits.h"
#include "script/inifiles/zq_iinimembers.h"
#include "script/tools/zq_itools.h"

namespace zq_iinirtti {

namespace {

QString ItemKey(int index) { return QStringLiteral("Items") + QString::number(index); }

}  // namespace

void WriteTStrings(TCustomIniFile& ini, const QString& section, const TStrings& list, bool isClear) {
  // A TIniFile saves once, not once a line.
  const auto update = kbo::UpdateScope(ini);
  if (isClear) ini.EraseSection(section);
  for (int i = 0; i < list.Count(); ++i) ini.WriteString(section, ItemKey(i), list[i]);
  ini.WriteInteger(section, QStringLiteral("Count"), list.Count());
}

void ReadTStrings(const TCustomIniFile& ini, const QString& section, TStrings& list, bool isClear) {
  // The file comes from outside: a count it gives makes as many lines.
  const int count = ini.ReadInteger(section, QStringLiteral("Count"), 0);
  const int64_t limit = zqScriptLimits().ArrayElements;
  if (count < 0 || count > limit)
    throw EzqScriptError(
        QStringLiteral("The \"Count\" of section \"%1\" is %2: a list of 0 to %3 lines is expected")
            .arg(section)
            .arg(count)
            .arg(limit));
  if (isClear) list.Clear();
  for (int i = 0; i < count; ++i) list.Add(ini.ReadString(section, ItemKey(i), QString()));
}

void ReadSectionValuesEx(const TCustomIniFile& ini, const QString& section, TStrings& list) {
  TStringList lines;
  ini.ReadSectionValues(section, lines);
  list.Clear();
  for (int i = 0; i < lines.Count(); ++i) list.Add(lines.Values(lines.Names(i)));
}

}  // namespace zq_iinirtti
