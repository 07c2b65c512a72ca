// How the watch list and the evaluate window show a value of the script.
#pragma once

#include <QString>
#include <functional>

class TzqScript;
class Variant;

// Booleans as True or False, strings in single quotes, Null as "Null",
// anything else as its text.
QString kboValueText(const Variant& value);
// The value text of Expression evaluated in Script, where the paused run
// stands. A text that does not compile shows its error as a string does; a
// call that fails shows why, and the run goes on.
// With OnLine, that hook sees each statement the evaluation runs (and may
// stop it: TzqScript::Evaluate).
QString kboEvaluateText(
    TzqScript& script, const QString& expression,
    const std::function<void(TzqScript*, const QString&, const QString&)>& onLine = nullptr);
