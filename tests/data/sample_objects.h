// Small builders of report objects for the sample generators: an object
// named and placed on its parent, a band of a height, a one-line memo.
#pragma once

#include <QString>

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
