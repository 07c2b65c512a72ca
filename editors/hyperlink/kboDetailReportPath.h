// How a hyperlink names the template of its detail report. The preview
// loads only templates in the folder of the prepared report or below it,
// named relative to that folder, so a link stores such a name whenever it can.
#pragma once

#include <QString>

// The name to store for the chosen file: relative to the folder of the
// report saved as ReportFileName when the file lies in it or below it,
// else the chosen path as it is.
QString kboDetailReportName(const QString& chosenFile, const QString& reportFileName);
// Whether the preview can follow a link that names its template so: a
// relative name that stays inside the report's folder.
bool kboDetailReportReachable(const QString& name);
// The file a stored name stands for: relative names start in the folder of
// the report saved as ReportFileName.
QString kboDetailReportFile(const QString& name, const QString& reportFileName);
