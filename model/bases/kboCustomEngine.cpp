/*
 * Publishes the engine's run state as named properties and routes script requests to the virtual
 * operations that a concrete engine implements. ShowBandByName looks the name up in the report and
 * ends in the same ShowBand that CallFromScript reaches. SetRunning keeps a count shared by all
 * engines, which AnyRunning reads.
 */
#include "model/bases/kboCustomEngine.h"

#include "model/report/kboBand.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboReport.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboClassBuilder.h"

TkboEngineClass kboEngineClass = nullptr;

KBO_CLASS_INFO(TkboCustomEngine, c) {
  c.prop("CurColumn", &TkboCustomEngine::CurColumn, &TkboCustomEngine::SetCurColumn);
  c.prop("CurVColumn", &TkboCustomEngine::CurVColumn, &TkboCustomEngine::SetCurVColumn);
  c.prop("CurX", &TkboCustomEngine::CurX, &TkboCustomEngine::SetCurX);
  c.prop("CurY", &TkboCustomEngine::CurY, &TkboCustomEngine::SetCurY);
  // Has no setter, since the value comes from the report's options.
  c.prop("DoublePass", &TkboCustomEngine::GetDoublePass);
  c.prop("FinalPass", &TkboCustomEngine::FinalPass, &TkboCustomEngine::SetFinalPass);
  // Reads go through the virtual GetPageHeight, so an override may answer something other than the
  // value last set.
  c.prop("PageHeight", &TkboCustomEngine::PageHeight, &TkboCustomEngine::SetPageHeight);
  c.prop("PageWidth", &TkboCustomEngine::PageWidth, &TkboCustomEngine::SetPageWidth);
  c.prop("StartDate", &TkboCustomEngine::StartDate, &TkboCustomEngine::SetStartDate).type("TDateTime");
  c.prop("StartTime", &TkboCustomEngine::StartTime, &TkboCustomEngine::SetStartTime).type("TDateTime");
  c.prop("TotalPages", &TkboCustomEngine::TotalPages, &TkboCustomEngine::SetTotalPages);
  c.prop("SecondScriptCall", &TkboCustomEngine::SecondScriptCall, &TkboCustomEngine::SetSecondScriptCall);
}

namespace {
// A plain int without a lock, so engines have to change their running state on one thread.
int& kboRunningEngineCount() {
  static int count = 0;
  return count;
}
}  // namespace

// An engine destroyed during a run gives its count back; otherwise AnyRunning would stay true.
TkboCustomEngine::~TkboCustomEngine() { SetRunning(false); }

void TkboCustomEngine::SetRunning(bool value) {
  // Counts only changes of state: for one engine, the calls true, true, false take the count from
  // 0 to 1, 1, 0.
  if (value != FRunning) kboRunningEngineCount() += value ? 1 : -1;
  FRunning = value;
}

bool TkboCustomEngine::AnyRunning() { return kboRunningEngineCount() > 0; }

void TkboCustomEngine::CallFromScript(TScriptCall call, TkboBand* band) {
  switch (call) {
    case TScriptCall::ShowBand:
      ShowBand(band);
      break;
    case TScriptCall::NewPage:
      NewPage();
      break;
    case TScriptCall::NewColumn:
      NewColumn();
      break;
  }
}

void TkboCustomEngine::StopReport() { FReport->SetTerminated(true); }

void TkboCustomEngine::ShowBandByName(const QString& name) {
  auto* band = kbo::As<TkboBand>(FReport->FindObject(name));
  if (!band)
    throw Exception(kboResources().Get(QStringLiteral("clBandNotFound")).replace(QLatin1String("%s"), name));
  ShowBand(band);
}

bool TkboCustomEngine::GetDoublePass() const { return FReport->EngineOptions()->DoublePass(); }
