// Runs a report's script for a test: prepared, then its main block.
#pragma once

#include "model/report/kboReport.h"
#include "platform/kernel/kboException.h"
#include "script/core/zq_iinterpreter.h"

namespace kbotest {

// The error of preparing or running the report's script; empty for none.
inline QString RunReportScript(TkboReport& report) {
  if (!report.PrepareScript()) return report.Errors().Text();
  try {
    report.Script()->Execute();
  } catch (const Exception& e) {
    return e.Message();
  }
  return report.Script()->ErrorMsg;
}

}  // namespace kbotest
