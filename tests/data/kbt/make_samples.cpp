// Writes the sample report templates into a folder:
//   kbo_make_kbt_samples tests/data/kbt
#include <QApplication>
#include <cstdio>

#include "model/kboModelInit.h"
#include "platform/kernel/kboException.h"
#include "tests/data/kbt/kbt_samples.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  kbo::InitModel();
  int rc = 0;
  try {
    WriteKbtSamples(QString::fromLocal8Bit(argv[1]));
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
    rc = 1;
  }
  kbo::DoneModel();
  return rc;
}
