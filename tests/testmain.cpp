// Test entry: one offscreen Qt application for the whole run, with the
// libraries started up before the tests and shut down after them.
#include <QApplication>
#include <gtest/gtest.h>

#include "platform/kboPlatformInit.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  kbo::InitPlatform();
  const int rc = RUN_ALL_TESTS();
  kbo::DonePlatform();
  return rc;
}
