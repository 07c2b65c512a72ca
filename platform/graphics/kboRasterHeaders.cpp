/*
 * Works from the raw bytes of an image to tell how large it claims to be and how much work it asks
 * for, so that DecodeRaster can refuse it before a reader runs. There the PNG texts are dropped
 * first, the declared size is checked next, and a JPEG's scan weight is then multiplied by that
 * size. The functions share no state. Damaged or cut-off data raises nothing here: a walk stops
 * and what it found so far counts.
 */
#include "platform/graphics/kboRasterHeaders.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <climits>
#include <vector>

namespace kbo {

namespace {

const QByteArray kPngSignature("\x89PNG\r\n\x1A\n", 8);

// Checks no bounds: the caller makes sure that four bytes from At on exist.
uint32_t ReadBE32(const QByteArray& bytes, qsizetype at) {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData()) + at;
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

uint32_t ReadLE(const QByteArray& bytes, qsizetype at, int size) {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData()) + at;
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | p[i];
  return value;
}

// A PNG side of 0xFFFFFFFF becomes INT_MAX, not -1, so it still counts as too large.
int SideOf(int64_t value) { return int(std::clamp<int64_t>(value, 0, INT_MAX)); }

// Takes each side by itself: 16 x 256 and 256 x 16 give 256 x 256, a size neither header states.
QSize Larger(QSize a, QSize b) {
  return QSize(std::max(a.width(), b.width()), std::max(a.height(), b.height()));
}

// The size an icon's first entry declares: in the directory, and in the
// header of the PNG or bitmap it holds (a bitmap's height counts its mask).
QSize IconEntrySize(const QByteArray& bytes) {
  // 22 bytes are the 6-byte icon header and the first 16-byte directory entry.
  if (bytes.size() < 22 || ReadLE(bytes, 4, 2) == 0) return {};
  // The directory has one byte a side, where 0 stands for 256.
  const auto side = [](uint8_t value) { return value == 0 ? 256 : int(value); };
  QSize size(side(uint8_t(bytes[6])), side(uint8_t(bytes[7])));
  const qsizetype offset = ReadLE(bytes, 18, 4);
  if (offset <= 0 || offset > bytes.size()) return size;
  // A view without a copy, valid only while Bytes lives.
  const QByteArray data = QByteArray::fromRawData(bytes.constData() + offset, bytes.size() - offset);
  if (data.startsWith(kPngSignature) && data.size() >= 24)
    return Larger(size, QSize(SideOf(ReadBE32(data, 16)), SideOf(ReadBE32(data, 20))));
  if (data.size() >= 12) {
    // Signed, since a bitmap stored top down has a negative height; widened before abs because the
    // lowest int32 has no positive counterpart. A height of -64 gives 32 rows once the mask's half
    // is taken off.
    const auto width = int32_t(ReadLE(data, 4, 4)), height = int32_t(ReadLE(data, 8, 4));
    return Larger(size, QSize(SideOf(std::abs(int64_t(width))), SideOf(std::abs(int64_t(height)) / 2)));
  }
  return size;
}

}  // namespace

QSize DeclaredRasterSize(const QByteArray& bytes, const QByteArray& format) {
  QBuffer buffer(const_cast<QByteArray*>(&bytes));
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  reader.setAutoDetectImageFormat(false);
  reader.setDecideFormatFromContent(false);
  // A reader that can't tell the size answers -1 x -1, which is raised to 0 x 0 here.
  QSize size = reader.size().expandedTo(QSize(0, 0));
  if (format == "GIF" && bytes.size() >= 10)
    size = Larger(size, QSize(int(ReadLE(bytes, 6, 2)), int(ReadLE(bytes, 8, 2))));
  if (format == "ICO") size = Larger(size, IconEntrySize(bytes));
  return size;
}

// Walks the markers: the first frame gives the components' sampling, and each scan then adds its
// components' shares. With sampling 2x2, 1x1 and 1x1, one scan of all three weighs 4/4 + 1/4 + 1/4
// = 1.5.
double JpegScanWeight(const QByteArray& bytes) {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
  const qsizetype n = bytes.size();
  struct Component {
    int Id, Samples;
  };
  std::vector<Component> components;
  int most = 1;  // the samples of the most sampled component
  double weight = 0;
  qsizetype i = 2;
  while (i + 1 < n) {
    // Of a run of 0xFF fill bytes only the last is paired with the marker code after it.
    if (p[i] != 0xFF || p[i + 1] == 0xFF) {
      ++i;
      continue;
    }
    const uint8_t marker = p[i + 1];
    i += 2;
    if (marker == 0xD9) break;
    // Markers without a segment.
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;
    if (i + 2 > n) break;
    const int length = p[i] << 8 | p[i + 1];
    // The length counts its own two bytes, so less than 2 is malformed.
    if (length < 2 || i + length > n) break;
    const uint8_t* segment = p + i + 2;
    const int size = length - 2;
    i += length;
    // C4, C8 and CC lie among the frame markers but start no frame.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame && components.empty() && size >= 6) {
      for (int k = 0; k < segment[5] && 8 + 3 * k < size; ++k) {
        // Sampling 0x21 gives 2 * 1 = 2; a zero factor counts as 1, which keeps the later division
        // by Most valid.
        const int h = std::max(segment[7 + 3 * k] >> 4, 1), v = std::max(segment[7 + 3 * k] & 15, 1);
        components.push_back({segment[6 + 3 * k], h * v});
        most = std::max(most, h * v);
      }
    } else if (marker == 0xDA && size >= 1) {
      for (int k = 0; k < segment[0] && 1 + 2 * k < size; ++k) {
        const auto it = std::find_if(components.begin(), components.end(),
                                     [id = segment[1 + 2 * k]](const Component& c) { return c.Id == id; });
        // A component the frame didn't list counts as a pass over the full picture.
        weight += it != components.end() ? double(it->Samples) / most : 1;
      }
      // The scan's coded data runs to the next marker other than a restart.
      while (i + 1 < n && !(p[i] == 0xFF && p[i + 1] != 0 && (p[i + 1] < 0xD0 || p[i + 1] > 0xD7))) ++i;
    }
  }
  return weight;
}

QByteArray PngWithoutTexts(const QByteArray& bytes) {
  if (!bytes.startsWith(kPngSignature)) return bytes;
  const auto isText = [&bytes](qsizetype at) {
    const QByteArrayView type = QByteArrayView(bytes).sliced(at + 4, 4);
    return type == "tEXt" || type == "zTXt" || type == "iTXt";
  };
  // The chunks, up to one whose length runs past the end.
  std::vector<std::pair<qsizetype, qsizetype>> chunks;
  bool texts = false;
  qsizetype at = kPngSignature.size();
  while (at + 12 <= bytes.size()) {
    const uint32_t length = ReadBE32(bytes, at);
    // Compared in 64 bits against what is left, so a huge length can't overflow At.
    if (length > uint64_t(bytes.size() - at - 12)) break;
    chunks.push_back({at, 12 + qsizetype(length)});
    texts = texts || isText(at);
    at += 12 + qsizetype(length);
  }
  if (!texts) return bytes;
  QByteArray kept = kPngSignature;
  kept.reserve(bytes.size());
  for (const auto& [start, size] : chunks)
    if (!isText(start)) kept.append(bytes.constData() + start, size);
  // The unparsed tail goes along as it is, so the reader meets the same broken or cut-off end.
  kept.append(bytes.constData() + at, bytes.size() - at);
  return kept;
}

}  // namespace kbo
