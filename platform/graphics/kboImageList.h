// A list of equally sized images, addressed by index, as tool bars, menus and
// tree views take their glyphs.
#pragma once

#include <QImage>
#include <QPixmap>
#include <vector>

class TImageList {
 public:
  explicit TImageList(int width = 16, int height = 16) : FWidth(width), FHeight(height) {}

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int Count() const { return int(FImages.size()); }

  // Appends the image, scaled to the list's size when it differs; answers its index.
  int Add(const QImage& image);
  int Add(const QPixmap& pixmap) { return Add(pixmap.toImage()); }
  // The image at Index; a null image when Index is out of range.
  QImage Image(int index) const;
  QPixmap Pixmap(int index) const { return QPixmap::fromImage(Image(index)); }
  void Clear() { FImages.clear(); }

 private:
  int FWidth, FHeight;
  std::vector<QImage> FImages;
};
