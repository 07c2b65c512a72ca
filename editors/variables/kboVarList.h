// The variables editor's list editing: the dictionary as lines of text,
// categories flush left and variables after one space, and back.
#pragma once

class TStrings;
class TkboVariables;

// One line per entry, in order; an entry without a name gives an empty line.
void kboVariablesToLines(const TkboVariables& variables, TStrings& lines);
// Builds Result from Lines: blank lines are skipped, a line after one space
// names a variable, any other line a category. Each name keeps the value
// Old holds for it, or gets an empty text; a repeated name adds nothing.
void kboVariablesFromLines(const TStrings& lines, const TkboVariables& old, TkboVariables& result);
