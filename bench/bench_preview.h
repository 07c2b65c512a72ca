// The main of the preview's benchmarks: one offscreen application with the
// preview layer started around the run.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

#include "preview/kboPreviewInit.h"

inline int RunPreviewBenchmarks(int argc, char** argv) {
  QApplication app(argc, argv);
  kbo::InitPreview();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  kbo::DonePreview();
  return 0;
}
