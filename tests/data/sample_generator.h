// The main of a sample generator: the folder from the command line, an
// offscreen application, the layers started around Write; failures go to
// the standard error output with exit code 1.
#pragma once

#include <QApplication>
#include <cstdio>

#include "platform/kernel/kboException.h"

inline int RunSampleGenerator(int argc, char** argv, void (*init)(), void (*done)(),
                              void (*write)(const QString& folder)) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  init();
  int rc = 0;
  try {
    write(QString::fromLocal8Bit(argv[1]));
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
    rc = 1;
  }
  done();
  return rc;
}
