// A fixture of reports that report their errors silently and are freed with
// the test.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "model/report/kboEngineOptions.h"
#include "model/report/kboReport.h"
#include "platform/io/kboStreams.h"

class SilentReports : public ::testing::Test {
 protected:
  void TearDown() override {
    for (TkboReport* r : made) TObject::Free(r);
  }
  TkboReport* NewReport() {
    auto* r = kbo::Create<TkboReport>(nullptr);
    r->EngineOptions()->SetNewSilentMode(simSilent);
    made.push_back(r);
    return r;
  }

  std::vector<TkboReport*> made;
};

// The sample templates of the model tests.
inline const QString kKbtSamples = QStringLiteral(KBO_TEST_DATA "/kbt");

// A report as its template file holds it.
inline QByteArray SavedReport(TkboReport* report) {
  TMemoryStream stream;
  report->SaveToStream(stream);
  return stream.Data();
}
