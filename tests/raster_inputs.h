// Raster file images made for the picture tables: each format the program
// reads, plain and in the forms a hostile file takes (a size declared far
// past the budget, a size declared smaller than what decodes, work repeated
// over an ordinary picture), made from small images Qt writes and patched,
// so that every format is covered by the same rules.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <optional>

namespace raster_inputs {

// The formats kbo::RasterFormatOf names that have a reader here.
QList<QByteArray> AcceptedFormats();
// The formats the generator can make; each accepted one must be among them.
QList<QByteArray> KnownFormats();

// A small picture of Width x Height in Format (a GIF: a screen of that size
// with one pixel of image).
QByteArray Plain(const QByteArray& format, int width, int height);
// The same picture claiming Width x Height in every header that states a
// size, with the data of a 1 x 1 or 8 x 8 picture.
QByteArray Declaring(const QByteArray& format, int width, int height);
// A picture whose size as the reader first states it is 1 x 1 or 16 x 16
// while its pixels fill Width x Height: a GIF's logical screen, an icon's
// embedded PNG. None for the formats whose one header is the size.
std::optional<QByteArray> Understating(const QByteArray& format, int width, int height);
// A picture of Width x Height whose decoding repeats work over all its
// pixels Times times: a JPEG's last scan repeated, a PNG's compressed text
// chunks of 8 MB each. None for formats that repeat nothing over the whole
// picture.
std::optional<QByteArray> Repeating(const QByteArray& format, int width, int height, int times);

// Image written in Format as Qt writes it; Quality as QImage::save takes it.
QByteArray Encoded(const QImage& image, const char* format, int quality = -1);
// A PNG of Width x Height whose pixels differ by Seed, compressed small.
QByteArray Png(int width, int height, int seed = 0);
// A vector picture of 50 x 50 whose one record draws the raster picture
// Bytes over it (the record's picture named as a PNG picture).
QByteArray VectorHolding(const QByteArray& bytes);

}  // namespace raster_inputs
