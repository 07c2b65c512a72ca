// Deterministic test data: runs of text and of noise, so that deflate both
// compresses and stores.
#pragma once

#include <QByteArray>
#include <random>

inline QByteArray TestBytes(qsizetype size) {
  std::mt19937 rng{unsigned(size)};
  static const char kText[] = "The report library compresses prepared pages. ";
  QByteArray bytes(size, Qt::Uninitialized);
  for (qsizetype i = 0; i < size; ++i) bytes[i] = (i / 512) % 2 ? char(rng()) : kText[i % (sizeof kText - 1)];
  return bytes;
}
