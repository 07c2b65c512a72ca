/*
 * Translates cursor numbers to names and back through two fixed tables. Writing looks only in
 * kCursorNames, while reading also tries kOlderCursorNames, so "crSize" reads as -22 and is
 * written back as "crSizeAll".
 */
#include "platform/ui/kboCursorIdents.h"

#include "platform/kernel/kboIdentMap.h"

namespace {

// No cursor has the number -5.
constexpr TIdentMapEntry kCursorNames[] = {
    {crDefault, "crDefault"},     {crNone, "crNone"},           {crArrow, "crArrow"},
    {crCross, "crCross"},         {crIBeam, "crIBeam"},         {crSizeNESW, "crSizeNESW"},
    {crSizeNS, "crSizeNS"},       {crSizeNWSE, "crSizeNWSE"},   {crSizeWE, "crSizeWE"},
    {crUpArrow, "crUpArrow"},     {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
    {crNoDrop, "crNoDrop"},       {crHSplit, "crHSplit"},       {crVSplit, "crVSplit"},
    {crMultiDrag, "crMultiDrag"}, {crSQLWait, "crSQLWait"},     {crNo, "crNo"},
    {crAppStart, "crAppStart"},   {crHelp, "crHelp"},           {crHandPoint, "crHandPoint"},
    {crSizeAll, "crSizeAll"},
};

// An older name of crSizeAll, read but never written.
constexpr TIdentMapEntry kOlderCursorNames[] = {{crSize, "crSize"}};

}  // namespace

QStringList kboCursorIdents() { return IdentNames(kCursorNames); }

bool CursorToIdent(TCursor cursor, QString& ident) { return IntToIdent(cursor, ident, kCursorNames); }

// Looks up into a local int and narrows it to the 16-bit TCursor only on success, so cursor keeps
// the caller's value when no name matches.
bool IdentToCursor(const QString& ident, TCursor& cursor) {
  int value = 0;
  const bool found = IdentToInt(ident, value, kCursorNames) || IdentToInt(ident, value, kOlderCursorNames);
  if (found) cursor = TCursor(value);
  return found;
}

// A program's cursor 5 gives "5", which IdentToCursor does not read back, as it knows names only.
QString CursorToString(TCursor cursor) {
  QString ident;
  return CursorToIdent(cursor, ident) ? ident : QString::number(cursor);
}
