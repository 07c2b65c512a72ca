// What a raster file image asks of its decoder, read from its headers before
// anything is decoded: the size it declares and, for the formats that let a
// file repeat work over the whole picture, how much of that it repeats.
#pragma once

#include <QByteArray>
#include <QSize>
#include <cstdint>

namespace kbo {

// The largest size any header of the image declares for what the reader
// of Format decodes first: the reader's own answer, a GIF's logical screen
// (which the reader fills, though it answers the first frame's size), and
// an icon's first entry as its directory and its embedded PNG or bitmap
// header state it. Empty when nothing declares a size.
QSize DeclaredRasterSize(const QByteArray& bytes, const QByteArray& format);

// A JPEG's scans weighed by the share of the picture's samples each covers:
// a sequential colour JPEG weighs about 1.5, a progressive one about 4 to 9;
// each scan is a pass over all its blocks however little data it holds.
double JpegScanWeight(const QByteArray& bytes);

// A PNG without its text chunks (tEXt, zTXt, iTXt), which the reader would
// decompress and keep however many there are and which a picture never
// shows; the image itself unchanged.
QByteArray PngWithoutTexts(const QByteArray& bytes);

}  // namespace kbo
