// Shared helpers of the script engine's tests.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <memory>

#include "platform/kernel/kboClasses.h"

// An owning pointer that frees through TObject::Free.
struct ZqFreer {
  void operator()(TObject* o) const { TObject::Free(o); }
};
template <class T>
using Owned = std::unique_ptr<T, ZqFreer>;

// A file's bytes; "<missing>" when it can't be read.
inline QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes);
}
