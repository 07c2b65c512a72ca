// What every way of starting a new report in the designer shares: the save
// question before the report is replaced, and the locked rebuild that ends
// with the designer reloading the report.
#pragma once

#include <functional>

class TkboCustomDesigner;

// True when the report may be replaced: unmodified, or the user answered
// No, or Yes and the save succeeded. A designer without a window asks
// nothing.
bool kboMayReplaceReport(TkboCustomDesigner& designer);

// Runs Step with the designer locked; the designer reloads the report
// afterwards, also when Step fails.
void kboRebuildReport(TkboCustomDesigner& designer, const std::function<void()>& step);
