// The names of the fonts' character-set numbers ("ANSI_CHARSET" 0,
// "DEFAULT_CHARSET" 1 ...), as the component library writes and reads them.
#pragma once

#include <QString>
#include <QStringList>

// The names of the table, in the order of their numbers.
QStringList kboCharsetIdents();
// The name of a number of the table; false for another number.
bool CharsetToIdent(int charset, QString& ident);
// The number of a name, compared without regard to case; false for another text.
bool IdentToCharset(const QString& ident, int& charset);
