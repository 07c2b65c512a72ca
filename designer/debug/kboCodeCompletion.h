// The designer's answer to the code editor's completion request: the
// members of the class a dotted expression denotes ("Memo1.Font"), from the
// script's class registrations, or every object of the report for an empty
// expression.
#pragma once

#include <QString>

class TStrings;
class TkboReport;

// The kinds attached to the members listed.
enum TkboCompletionKind { ckOther = 0, ckProperty = 1, ckProcedure = 2, ckFunction = 3 };

// Fills List for Expression; a name or member the script does not know
// leaves List as it was.
void kboCodeCompletion(TkboReport& report, const QString& expression, TStrings& list);
