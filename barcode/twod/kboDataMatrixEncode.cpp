// The six Data Matrix encodations, each over the whole input.
#include <cstring>

#include "barcode/twod/kboBarcodeDataMatrix.h"

namespace kbo::datamatrix {

namespace {

constexpr int LatchC40 = 230;
constexpr int LatchBase256 = 231;
constexpr int UpperShift = 235;
constexpr int LatchX12 = 238;
constexpr int LatchText = 239;
constexpr int LatchEdifact = 240;
constexpr int Unlatch = 254;

bool IsDigit(uint8_t b) { return b >= '0' && b <= '9'; }

// One byte in ASCII, without digit pairs.
void AsciiByte(uint8_t b, std::vector<int>& out) {
  if (b > 127)
    out.insert(out.end(), {UpperShift, b - 127});
  else
    out.push_back(b + 1);
}

bool EncodeAscii(const uint8_t* data, int length, int capacity, std::vector<int>& out) {
  const size_t start = out.size();
  for (int i = 0; i < length; ++i) {
    if (i + 1 < length && IsDigit(data[i]) && IsDigit(data[i + 1])) {
      out.push_back(130 + (data[i] - '0') * 10 + data[i + 1] - '0');
      ++i;
    } else {
      AsciiByte(data[i], out);
    }
  }
  return int(out.size() - start) <= capacity;
}

// The values of one byte in the C40 or Text sets.
void C40Values(uint8_t b, bool text, std::vector<int>& values) {
  if (b > 127) {
    values.insert(values.end(), {1, 30});
    b -= 128;
  }
  auto basic = [&](uint8_t c) -> int {
    if (c == ' ') return 3;
    if (IsDigit(c)) return c - '0' + 4;
    if (!text && c >= 'A' && c <= 'Z') return c - 'A' + 14;
    if (text && c >= 'a' && c <= 'z') return c - 'a' + 14;
    return -1;
  };
  static const char shift2[] = "!\"#$%&'()*+,-./:;<=>?@[\\]^_";
  if (const int v = basic(b); v >= 0) {
    values.push_back(v);
  } else if (b < 32) {
    values.insert(values.end(), {0, b});
  } else if (const char* p = std::strchr(shift2, b)) {
    values.insert(values.end(), {1, int(p - shift2)});
  } else if (!text) {
    values.insert(values.end(), {2, b - 96});  // 96 .. 127
  } else {
    values.insert(values.end(), {2, b == 96 ? 0 : b <= 'Z' ? b - 'A' + 1 : b - 123 + 27});
  }
}

// Triplets of values as two bytes each.
void Triplets(const std::vector<int>& values, size_t count, std::vector<int>& out) {
  for (size_t i = 0; i + 2 < count; i += 3) {
    const int v = 1600 * values[i] + 40 * values[i + 1] + values[i + 2] + 1;
    out.insert(out.end(), {v / 256, v % 256});
  }
}

bool EncodeC40OrText(const uint8_t* data, int length, int capacity, bool text, std::vector<int>& out) {
  std::vector<int> values;
  // The input is cut where the values so far make whole triplets, so that
  // no shifted pair is split; the rest goes in ASCII.
  int cut = 0;
  size_t wholeValues = 0;
  for (int i = 0; i < length; ++i) {
    C40Values(data[i], text, values);
    if (values.size() % 3 == 0) {
      cut = i + 1;
      wholeValues = values.size();
    }
  }
  const int triplets = int(wholeValues / 3);
  if (2 * triplets > capacity - 2) return false;
  out.push_back(text ? LatchText : LatchC40);
  Triplets(values, wholeValues, out);
  out.push_back(Unlatch);
  return EncodeAscii(data + cut, length - cut, capacity - 2 - 2 * triplets, out);
}

int X12Value(uint8_t b) {
  if (b == '\r') return 0;
  if (b == '*') return 1;
  if (b == '>') return 2;
  if (b == ' ') return 3;
  if (IsDigit(b)) return b - '0' + 4;
  if (b >= 'A' && b <= 'Z') return b - 'A' + 14;
  return -1;
}

bool EncodeX12(const uint8_t* data, int length, int capacity, std::vector<int>& out) {
  // Which bytes go in X12: runs of 6 or more, less their last length mod 3.
  std::vector<bool> inX12(size_t(length), false);
  for (int i = 0; i < length;) {
    int j = i;
    while (j < length && X12Value(data[j]) >= 0) ++j;
    if (j - i >= 6)
      for (int k = i; k < j - (j - i) % 3; ++k) inX12[size_t(k)] = true;
    i = j == i ? i + 1 : j;
  }
  const size_t start = out.size();
  bool x12 = false;
  for (int i = 0; i < length;) {
    if (inX12[size_t(i)]) {
      if (!x12) out.push_back(LatchX12);
      x12 = true;
      const int v = 1600 * X12Value(data[i]) + 40 * X12Value(data[i + 1]) + X12Value(data[i + 2]) + 1;
      out.insert(out.end(), {v / 256, v % 256});
      i += 3;
    } else {
      if (x12) out.push_back(Unlatch);
      x12 = false;
      AsciiByte(data[i], out);
      ++i;
    }
  }
  if (x12) out.push_back(Unlatch);
  return int(out.size() - start) <= capacity;
}

bool EncodeEdifact(const uint8_t* data, int length, int capacity, std::vector<int>& out) {
  const size_t start = out.size();
  std::vector<int> group;  // the 6-bit values of the open group
  bool edifact = false;
  // Packs the group, first value in the high bits, into as many bytes as
  // its values need.
  auto flush = [&](bool closing) {
    if (closing) group.push_back(31);
    uint32_t bits = 0;
    for (size_t k = 0; k < 4; ++k) bits = bits << 6 | (k < group.size() ? uint32_t(group[k]) : 0);
    const int bytes = closing ? std::min(3, int(group.size())) : 3;
    for (int k = 0; k < bytes; ++k) out.push_back(int(bits >> (16 - 8 * k) & 0xFF));
    group.clear();
  };
  // Decoders read a group that would start in the symbol's last two
  // codewords as ASCII: no group starts (and no latch leads) there; the
  // stretch ends without an unlatch and the rest of the data is ASCII.
  bool asciiTail = false;
  auto inTail = [&](int more) { return capacity - int(out.size() - start) - more <= 2; };
  for (int i = 0; i < length; ++i) {
    const uint8_t b = data[i];
    const bool edifactByte = b >= 32 && b <= 94;
    if (edifact ? group.empty() && inTail(0) : edifactByte && inTail(1)) edifact = false, asciiTail = true;
    if (!asciiTail && edifactByte) {
      if (!edifact) out.push_back(LatchEdifact);
      edifact = true;
      group.push_back(b & 0x3F);
      if (group.size() == 4) flush(false);
    } else {
      if (edifact) flush(true);
      edifact = false;
      AsciiByte(b, out);
    }
  }
  if (edifact && !(group.empty() && inTail(0))) flush(true);
  return int(out.size() - start) <= capacity;
}

bool EncodeBase256(const uint8_t* data, int length, int capacity, std::vector<int>& out) {
  const size_t latch = out.size();
  out.push_back(LatchBase256);
  if (length < 250) {
    out.push_back(length);
  } else {
    out.insert(out.end(), {length / 250 + 249, length % 250});
  }
  for (int i = 0; i < length; ++i) out.push_back(data[i]);
  // Every codeword after the latch is randomised by its place in the whole
  // stream, counted from 1 (taken modulo 255 first, so that no length
  // overflows the product).
  for (size_t k = latch + 1; k < out.size(); ++k) {
    const int r = 149 * int((k + 1) % 255) % 255 + 1;
    out[k] = (out[k] + r) % 256;
  }
  return int(out.size() - latch) <= capacity;
}

}  // namespace

bool EncodeAs(DatamatrixEncoding encoding, const QByteArray& bytes, int capacity, std::vector<int>& out) {
  if (capacity < 0) return false;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
  const int length = int(bytes.size());
  if (length == 0) return true;
  switch (encoding) {
    case C40:
      return EncodeC40OrText(data, length, capacity, false, out);
    case Txt:
      return EncodeC40OrText(data, length, capacity, true, out);
    case Base256:
      return EncodeBase256(data, length, capacity, out);
    case X12:
      return EncodeX12(data, length, capacity, out);
    case Edifact:
      return EncodeEdifact(data, length, capacity, out);
    default:
      return EncodeAscii(data, length, capacity, out);
  }
}

}  // namespace kbo::datamatrix
