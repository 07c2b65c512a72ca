// The names of the standard cursor numbers ("crDefault" ... "crSizeAll"), as
// the component library writes and reads cursor values.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/ui/kboCursors.h"

// The names of the table, one per number, in the order of the numbers from
// crDefault down.
QStringList kboCursorIdents();
// The name of a standard number; false for another number.
bool CursorToIdent(TCursor cursor, QString& ident);
// The number of a name (the older crSize included), compared without regard
// to case; false for another text.
bool IdentToCursor(const QString& ident, TCursor& cursor);
// The name, or the number in decimal.
QString CursorToString(TCursor cursor);
