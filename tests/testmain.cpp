// Test entry: one offscreen Qt application for the whole run, with the
// libraries started up before the tests and shut down after them.
#include <gtest/gtest.h>
#include <QApplication>

#include "platform/kboPlatformInit.h"
#ifdef KBO_HAS_MODEL
#include "model/kboModelInit.h"
#endif

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  kbo::InitPlatform();
#ifdef KBO_HAS_MODEL
  kbo::InitModel();
#endif
  const int rc = RUN_ALL_TESTS();
#ifdef KBO_HAS_MODEL
  kbo::DoneModel();
#endif
  kbo::DonePlatform();
  return rc;
}
