// The report wizard's style sets and the small sample reports its style
// and layout pages draw.
#pragma once

#include <QString>

class TkboReport;
class TkboStyleSheet;

// "wizstyle.xml" in the folder of the running program.
QString kboWizardStyleFile();

// Loads the sheet from FileName when that file exists, else from the
// built-in sets. A file that cannot be read or holds no style set leaves
// the built-in sets in the sheet: the answer is then the message to show,
// empty otherwise.
QString kboLoadWizardStyles(TkboStyleSheet& sheet, const QString& fileName);

// Loads the style sample, or the tabular or columnar layout sample, into
// Report.
void kboLoadStyleSample(TkboReport& report);
void kboLoadLayoutSample(TkboReport& report, bool tabular);
