// Small builders of report objects for the sample generators: an object
// named and placed on its parent, a band of a height, a one-line memo, a
// logo.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "model/objects/kboMemoView.h"
#include "model/report/kboBand.h"

template <class T>
T* Make(TkboComponent* parent, const QString& name, double left = 0, double top = 0, double width = 0,
        double height = 0) {
  T* obj = kbo::Create<T>(parent);
  obj->SetName(name);
  if (width > 0) obj->SetBounds(left, top, width, height);
  return obj;
}

template <class T>
T* MakeBand(TkboComponent* page, const QString& name, double height) {
  T* band = Make<T>(page, name);
  band->SetHeight(height);
  return band;
}

inline TkboMemoView* Memo(TkboComponent* parent, const QString& name, double left, double top, double width,
                          const QString& text) {
  auto* memo = Make<TkboMemoView>(parent, name, left, top, width, 18.9);
  memo->SetText(text);
  return memo;
}

// A logo as an uncompressed 24-bit bitmap, so that its bytes never depend on
// an image encoder.
inline QByteArray LogoBitmap() {
  constexpr int w = 24, h = 12, row = (w * 3 + 3) / 4 * 4;
  QByteArray bmp;
  auto put = [&bmp](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) bmp.append(char(value >> (8 * i) & 0xFF));
  };
  bmp.append("BM");
  put(54 + row * h, 4), put(0, 4), put(54, 4);
  put(40, 4), put(w, 4), put(h, 4), put(1, 2), put(24, 2), put(0, 4), put(row * h, 4);
  put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) put(x < y * 2 ? 0x1F4E79 : 0xF2B134, 3);
    put(0, row - w * 3);
  }
  return bmp;
}
