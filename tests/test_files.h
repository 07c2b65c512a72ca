// Files the tests write: a failed write fails the test where it happens.
#pragma once

#include <gtest/gtest.h>

#include <QFile>

inline void WriteTestFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}
