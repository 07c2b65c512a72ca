// How the watch list and the evaluate window show a value of the script.
#pragma once

#include <QString>

class TzqScript;
class Variant;

// Booleans as True or False, strings in single quotes, Null as "Null",
// anything else as its text.
QString kboValueText(const Variant& value);
// The value text of Expression evaluated in Script, where the paused run
// stands. A text that does not compile shows its error as a string does; a
// call that fails shows why, and the run goes on.
QString kboEvaluateText(TzqScript& script, const QString& expression);
