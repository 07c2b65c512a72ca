/*
 * Turns texts into message boxes by adding a caption from the resources and an icon flag, then
 * handing both to the dialog service. Report errors pass through one switch on the silent mode of
 * the report's engine options, and only the message-box branch also asks whether the run is
 * unattended.
 */
#include "model/util/kboMessages.h"

#include "model/report/kboEngineOptions.h"
#include "model/report/kboReport.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboException.h"
#include "platform/ui/kboDialogs.h"

namespace {
int Show(const QString& text, const char* captionKey, int flags) {
  return Dialogs().MessageBox(text, kboResources().Get(QLatin1String(captionKey)), flags);
}
}  // namespace

void kboErrorMsg(const QString& text) { Show(text, "mbError", MB_OK | MB_ICONERROR); }

int kboConfirmMsg(const QString& text, int buttons) {
  return Show(text, "mbConfirm", buttons | MB_ICONQUESTION);
}

void kboInfoMsg(const QString& text) { Show(text, "mbInfo", MB_OK | MB_ICONINFORMATION); }

void kboCommonErrorHandler(TkboReport* report, const QString& text) {
  switch (report ? report->EngineOptions()->NewSilentMode() : simMessageBoxes) {
    case simMessageBoxes:
      // Nobody would close the box.
      if (!report || !report->EngineOptions()->Unattended()) kboErrorMsg(text);
      break;
    case simSilent:
      break;
    case simReThrow:
      throw Exception(text);
  }
}

// Report is read for its Errors before kboCommonErrorHandler can test it, so here it must not be
// null.
void kboReportErrors(TkboReport* report) {
  kboCommonErrorHandler(report, kboResources().Get(QStringLiteral("clErrors")) + QStringLiteral("\r\n") +
                                    report->Errors().Text());
}
