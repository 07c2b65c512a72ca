// Whether a report is being prepared: a report shown or prepared now is
// shown from the script of that run.
#pragma once

bool kboReportCalledFromARun();
