// PNG pictures for tests of pages that hold pictures.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

// The PNG bytes of a W x H picture coloured by its size.
inline QByteArray Png(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(qRgb(w, h, 7));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}
