// Tables of named integer values (colours, cursors, character sets) and the
// two lookups the component library does on them.
#pragma once

#include <QString>
#include <QStringList>
#include <span>

struct TIdentMapEntry {
  int Value;
  const char* Name;
};

// The name of the first entry of the value; false when none has it.
bool IntToIdent(int value, QString& ident, std::span<const TIdentMapEntry> map);
// The value of a name, compared without regard to case; false for another text.
bool IdentToInt(const QString& ident, int& value, std::span<const TIdentMapEntry> map);
// The names of the table, in its order.
QStringList IdentNames(std::span<const TIdentMapEntry> map);
