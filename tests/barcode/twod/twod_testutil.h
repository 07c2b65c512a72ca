// Helpers of the two-dimensional barcode tests: a generator that frees
// itself, the symbol drawn on a white image, and the matrix zint dumps.
#pragma once

#include <QImage>
#include <QStringList>
#include <vector>

#include "barcode/twod/kboBarcode2DBase.h"
#include "platform/kernel/kboClasses.h"

namespace kbotest {

// A generator of class T without owner for one test.
template <class T>
struct Generator2D {
  T* G = kbo::Create<T>();
  Generator2D() = default;
  ~Generator2D() { TObject::Free(G); }
  Generator2D(const Generator2D&) = delete;
  Generator2D& operator=(const Generator2D&) = delete;
  T* operator->() const { return G; }
};

// The symbol without its text at Scale, turned by Rotation, on a white image
// with a margin of ten pixels.
QImage RenderSymbol2D(TkboBarcode2DBase* generator, double scale = 1, int rotation = 0);

// The module image as rows of '1' and '0'.
std::vector<QString> ModuleRows(const TkboBarcode2DBase* generator);
// The matrix zint dumps for its barcode number, arguments and input file,
// as rows of '1' and '0'; empty when zint fails.
std::vector<QString> ZintMatrix(int zintType, const QStringList& args, const QByteArray& data);

}  // namespace kbotest
