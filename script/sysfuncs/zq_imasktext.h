// The text of a value laid out by an edit mask, as a masked edit shows it.
#pragma once

#include <QString>

// The mask's fields are separated by ";": the mask itself, then "0" when the
// value holds only the characters typed (literals are inserted) or anything
// else when it holds the literals too, then the blank character (a space by
// default). In the mask, "0" and "9" take a digit, "#" a digit or a sign, "L"
// and "l" a letter, "A" and "a" a letter or a digit, "C" and "c" any
// character (upper case required, lower case optional: when formatting both
// show the blank when the value has nothing suitable); ">" turns what follows
// to upper case, "<" to lower case, "<>" back to as typed; "\" makes the next
// character a literal; "!" is accepted and changes nothing here; every other
// character is a literal. A value character that does not fit its place
// shows as the blank and uses up the place; what the mask has no place for
// is left out. An empty mask gives the value as it is.
QString zqFormatMaskText(const QString& editMask, const QString& value);
