/*
 * Builds image files as byte arrays in memory. Qt writes a small flat-coloured picture, and the
 * generators then overwrite its size fields or splice extra parts into it; a GIF is put together
 * by hand. Helpers at the top write integers in either byte order and recompute the PNG checksum,
 * without which a patched header would be rejected. Formats are matched by exact upper-case name.
 * Png keeps what it has made for the life of the process, and the icon and repeated-text forms are
 * built on it.
 */
#include "tests/raster_inputs.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>
#include <array>
#include <cstdint>
#include <map>
#include <tuple>
#include <utility>

namespace raster_inputs {

namespace {

const QList<QByteArray> kFormats = {"PNG",  "JPEG", "GIF", "BMP", "ICO", "TIFF",
                                    "WEBP", "XPM",  "XBM", "PBM", "PGM", "PPM"};

QByteArray Written(const QImage& image, const QByteArray& format, bool progressive = false) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format.toLower());
  writer.setProgressiveScanWrite(progressive);
  writer.write(image);
  return bytes;
}

QImage Green(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::green);
  return image;
}

// Most significant byte first, as PNG stores integers: 320 becomes 00 00 01 40. It overwrites in
// place, so the four bytes must already exist.
void PutBE32(QByteArray& bytes, qsizetype at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = char(value >> (24 - 8 * i));
}

// Least significant byte first; bits above Size bytes are dropped, so 65537 in two bytes is stored
// as 1.
void PutLE(QByteArray& bytes, qsizetype at, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes[at + i] = char(value >> (8 * i));
}

QByteArray LE(uint32_t value, int size) {
  QByteArray bytes(size, '\0');
  PutLE(bytes, 0, value, size);
  return bytes;
}

// The CRC-32 that PNG uses, taken a byte at a time through a table built on the first call. The
// register starts as all ones and is inverted at the end.
uint32_t Crc32(QByteArrayView bytes) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (const char b : bytes) c = table[(c ^ uint8_t(b)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Length, type, data, CRC. The length counts the data alone while the CRC covers type and data, so
// the slice starts at 4 and Type must be four bytes long.
QByteArray PngChunk(const QByteArray& type, const QByteArray& data) {
  QByteArray chunk(4, '\0');
  PutBE32(chunk, 0, uint32_t(data.size()));
  chunk += type + data + QByteArray(4, '\0');
  PutBE32(chunk, chunk.size() - 4, Crc32(QByteArrayView(chunk).sliced(4, 4 + data.size())));
  return chunk;
}

// A GIF of two colours: a Screen, one image of Frame at the origin whose
// data is one pixel.
QByteArray Gif(QSize screen, QSize frame) {
  return "GIF89a" + LE(screen.width(), 2) + LE(screen.height(), 2) +
         QByteArray::fromHex("800000ff0000000000") + "," + LE(0, 4) + LE(frame.width(), 2) +
         LE(frame.height(), 2) + QByteArray::fromHex("000202440100") + ";";
}

// Text replaced once; a rule that matches nothing is a fault of this file.
QByteArray Replaced(const QByteArray& bytes, const QString& pattern, const QString& with) {
  // Latin-1 maps each byte to one character and back, so bytes outside the match survive the round
  // trip.
  QString text = QString::fromLatin1(bytes);
  const QRegularExpressionMatch match = QRegularExpression(pattern).match(text);
  Q_ASSERT(match.hasMatch());
  text.replace(match.capturedStart(), match.capturedLength(), with);
  return text.toLatin1();
}

// Where the first marker of Kinds starts in a JPEG.
qsizetype JpegMarker(const QByteArray& bytes, std::initializer_list<uint8_t> kinds, qsizetype from = 2) {
  // The search starts past the start-of-image marker by default and gives -1 when no marker of
  // Kinds is found.
  for (qsizetype i = from; i + 1 < bytes.size(); ++i)
    if (uint8_t(bytes[i]) == 0xFF)
      for (const uint8_t kind : kinds)
        if (uint8_t(bytes[i + 1]) == kind) return i;
  return -1;
}

}  // namespace

QByteArray Encoded(const QImage& image, const char* format, int quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format, quality);
  return bytes;
}

// Depends on the image plugins installed, and keeps the order of kFormats.
QList<QByteArray> AcceptedFormats() {
  QList<QByteArray> accepted;
  const QList<QByteArray> readers = QImageReader::supportedImageFormats();
  for (const QByteArray& format : kFormats)
    if (readers.contains(format.toLower())) accepted << format;
  return accepted;
}

// Declaring has no case for TIFF or WEBP: either would fall through to its portable bitmap
// replacement.
QList<QByteArray> KnownFormats() {
  return {"PNG", "JPEG", "GIF", "BMP", "ICO", "XPM", "XBM", "PBM", "PGM", "PPM"};
}

QByteArray Plain(const QByteArray& format, int width, int height) {
  // Qt reads GIF but has no writer for it.
  if (format == "GIF") return Gif(QSize(width, height), QSize(1, 1));
  return Written(Green(width, height), format);
}

QByteArray Declaring(const QByteArray& format, int width, int height) {
  const QString sides = QStringLiteral("%1 %2").arg(width).arg(height);
  if (format == "GIF") return Gif(QSize(width, height), QSize(width, height));
  if (format == "PNG") {
    QByteArray bytes = Plain(format, 1, 1);
    // The header's width follows the 8-byte signature, 4-byte length and 4-byte type, hence 16.
    // Its CRC covers the type and 13 data bytes, 17 from offset 12, and must be redone after both
    // sides are set.
    PutBE32(bytes, 16, uint32_t(width));
    PutBE32(bytes, 20, uint32_t(height));
    PutBE32(bytes, 29, Crc32(QByteArrayView(bytes).sliced(12, 17)));
    return bytes;
  }
  if (format == "JPEG") {
    QByteArray bytes = Plain(format, 8, 8);
    const qsizetype frame = JpegMarker(bytes, {0xC0, 0xC1, 0xC2});
    // Marker, segment length and sample precision take five bytes, then come height and width, in
    // that order. Each has two bytes, so sides must not exceed 65535.
    bytes[frame + 5] = char(height >> 8);
    bytes[frame + 6] = char(height);
    bytes[frame + 7] = char(width >> 8);
    bytes[frame + 8] = char(width);
    return bytes;
  }
  if (format == "BMP") {
    QByteArray bytes = Plain(format, 1, 1);
    PutLE(bytes, 18, uint32_t(width), 4);
    PutLE(bytes, 22, uint32_t(height), 4);
    return bytes;
  }
  if (format == "ICO") {
    QByteArray bytes = Plain(format, 16, 16);
    bytes[6] = bytes[7] = '\0';  // 256 x 256
    // The directory entry starts at 6 and holds its image's offset at 18; the true size is patched
    // in the bitmap header found there.
    const qsizetype image = qsizetype(uint8_t(bytes[18]) | uint8_t(bytes[19]) << 8);
    PutLE(bytes, image + 4, uint32_t(width), 4);
    // An icon's bitmap header counts the colour rows and the mask rows together, so 100 rows are
    // stated as 200.
    PutLE(bytes, image + 8, uint32_t(2 * height), 4);
    return bytes;
  }
  if (format == "XPM") return Replaced(Plain(format, 1, 1), QStringLiteral("\"1 1 "), u'"' + sides + u' ');
  if (format == "XBM")
    return Replaced(
        Replaced(Plain(format, 1, 1), QStringLiteral("_width 1"), QStringLiteral("_width %1").arg(width)),
        QStringLiteral("_height 1"), QStringLiteral("_height %1").arg(height));
  // The portable bitmaps.
  return Replaced(Plain(format, 1, 1), QStringLiteral("\n1 1\n"), u'\n' + sides + u'\n');
}

std::optional<QByteArray> Understating(const QByteArray& format, int width, int height) {
  if (format == "GIF") return Gif(QSize(width, height), QSize(1, 1));
  // The icon's data starts at 22, after a 6-byte header and one 16-byte entry. The pixel count is
  // taken in 64 bits because 100000 x 100000 overflows an int; 8000 x 5000 is exactly at the limit
  // and still gets real pixels.
  if (format != "ICO") return std::nullopt;
  // Only a PNG the budget takes is worth its pixels: others are refused
  // on their header.
  const QByteArray png =
      int64_t(width) * height <= 40'000'000 ? Png(width, height) : Declaring("PNG", width, height);
  // One entry of 16 x 16 in the directory; its data is the PNG.
  return LE(0, 2) + LE(1, 2) + LE(1, 2) + QByteArray::fromHex("10100000") + LE(1, 2) + LE(32, 2) +
         LE(uint32_t(png.size()), 4) + LE(22, 4) + png;
}

std::optional<QByteArray> Repeating(const QByteArray& format, int width, int height, int times) {
  if (format == "JPEG") {
    QImage image(width, height, QImage::Format_Grayscale8);
    image.fill(128);
    // Progressive writing gives several scans, and with a single grey component the last one spans
    // the whole picture.
    const QByteArray bytes = Written(image, format, true);
    // The last scan, from its marker to the end-of-image marker.
    qsizetype last = -1;
    for (qsizetype at = JpegMarker(bytes, {0xDA}); at >= 0; at = JpegMarker(bytes, {0xDA}, at + 2)) last = at;
    const qsizetype end = JpegMarker(bytes, {0xD9}, last);
    const QByteArray scan = bytes.mid(last, end - last);
    // The copies come on top of the original scan: Times 3 leaves four in a row.
    return bytes.left(end) + scan.repeated(times) + bytes.mid(end);
  }
  if (format != "PNG") return std::nullopt;
  // Compressed texts of 8 MB each (the reader's largest) before the image.
  const QByteArray text = qCompress(QByteArray(7'900'000, 'a'), 9).mid(4);
  QByteArray texts;
  // Each chunk has its own keyword, k0, k1 and so on, then a terminator and the compression
  // method. The text lost its first four bytes above because qCompress puts a length before the
  // zlib stream.
  for (int i = 0; i < times; ++i) texts += PngChunk("zTXt", "k" + QByteArray::number(i) + '\0' + '\0' + text);
  const QByteArray png = Png(width, height);
  // The signature (8) and header chunk (25) make 33 bytes; the header must stay the first chunk,
  // so the texts go right after it.
  return png.left(33) + texts + png.mid(33);
}

QByteArray Png(int width, int height, int seed) {
  static std::map<std::tuple<int, int, int>, QByteArray> made;
  // A new key inserts an empty entry, filled below; a later call with the same key returns the
  // stored bytes. The map has no lock, so calls must not overlap between threads.
  QByteArray& bytes = made[{width, height, seed}];
  if (bytes.isEmpty()) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(QRgb(0x102030 + seed * 0x010101)));
    bytes = Written(image, "PNG");
  }
  return bytes;
}

QByteArray VectorHolding(const QByteArray& bytes) {
  // A length byte goes before the text, so names must be short.
  const auto name = [](const QByteArray& text) { return char(text.size()) + text; };
  const auto int8 = [&name](const QByteArray& prop, char value) { return name(prop) + '\x02' + value; };
  const QByteArray data = name("TPortableNetworkGraphic") + LE(uint32_t(bytes.size()), 4) + bytes;
  // The outer length also counts the class name and inner length: 100 picture bytes give 128. The
  // three closing zeros end the inner object's properties, its children and the outer object's
  // children.
  return "TPF0" + name("TlmfList") + name("") + int8("Width", 50) + int8("Height", 50) + '\0' +
         name("TlmfGraph") + name("") + int8("Right", 50) + int8("Bottom", 50) + name("Graph.Data") + '\x0a' +
         LE(uint32_t(data.size()), 4) + data + QByteArray(3, '\0');
}

}  // namespace raster_inputs
