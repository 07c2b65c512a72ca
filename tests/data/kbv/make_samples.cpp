// Writes the sample prepared reports into a folder, and a copy of the
// invoice as the program's bundled sample when a second path is given:
//   kbo_make_kbv_samples tests/data/kbv resources/samples/sample.kbv
#include <QApplication>
#include <QFile>
#include <cstdio>

#include "pages/kboPagesInit.h"
#include "platform/kernel/kboException.h"
#include "tests/data/kbv/kbv_samples.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s FOLDER [BUNDLED_SAMPLE]\n", argv[0]);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  kbo::InitPages();
  int rc = 0;
  try {
    const QString folder = QString::fromLocal8Bit(argv[1]);
    WriteKbvSamples(folder);
    if (argc == 3) {
      const QString bundled = QString::fromLocal8Bit(argv[2]);
      QFile::remove(bundled);
      if (!QFile::copy(folder + QStringLiteral("/invoice.kbv"), bundled))
        throw Exception(QStringLiteral("Cannot write %1").arg(bundled));
    }
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
    rc = 1;
  }
  kbo::DonePages();
  return rc;
}
