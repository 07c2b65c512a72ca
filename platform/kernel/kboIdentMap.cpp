/*
 * Looks up values and names by walking the table from its start, so the first match wins where
 * entries repeat.
 */
#include "platform/kernel/kboIdentMap.h"

bool IntToIdent(int value, QString& ident, std::span<const TIdentMapEntry> map) {
  for (const TIdentMapEntry& e : map)
    if (e.Value == value) {
      ident = QString::fromLatin1(e.Name);
      return true;
    }
  // Without a match ident keeps what it held, so callers must check the result.
  return false;
}

bool IdentToInt(const QString& ident, int& value, std::span<const TIdentMapEntry> map) {
  for (const TIdentMapEntry& e : map)
    if (ident.compare(QLatin1String(e.Name), Qt::CaseInsensitive) == 0) {
      value = e.Value;
      return true;
    }
  return false;
}

QStringList IdentNames(std::span<const TIdentMapEntry> map) {
  QStringList names;
  for (const TIdentMapEntry& e : map) names << QString::fromLatin1(e.Name);
  return names;
}
