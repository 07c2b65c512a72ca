/*
 * Throws an EConvertError, catches it as Exception and compares its message both as a QString and
 * as UTF-8 bytes.
 */
#include <gtest/gtest.h>

#include "platform/kernel/kboException.h"

TEST(Exception, CarriesItsMessage) {
  try {
    throw EConvertError(QStringLiteral("Invalid floating point value \u00e9"));
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Invalid floating point value \u00e9"));
    EXPECT_STREQ(e.what(), "Invalid floating point value \xc3\xa9");
  }
}
