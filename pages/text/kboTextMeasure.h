// The character widths of the text layout. Each character's advance is
// measured once per font, unrounded, with kerning off and without hinting, so
// that it does not depend on the pixel grid; the layout then rounds the
// running sum of the advances, so a line's positions never drift by the
// accumulated rounding of single widths. A grapheme cluster (a letter with
// its marks, an emoji sequence) is measured as a whole and its advance stands
// on its last code point. The canvas draws one glyph per character at the
// advances it is given, so measuring characters rather than shaped words
// matches what is drawn.
#pragma once

#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <QStringView>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/graphics/kboFont.h"

class TkboTextMeasure {
 public:
  // The font of the following calls: Font's face and style at PixelSize.
  void SetFont(const TFont& font, int pixelSize);
  // The advance of each code point of Text in the current font, into Out
  // (one entry a code point, entries past Text's code points are 0): tab as
  // a space, other control characters 0.
  void Advances(QStringView text, std::span<double> out);

 private:
  struct ClusterHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>()(s); }
  };
  struct Entry {
    std::optional<QFontMetricsF> Metrics;
    double Ascii[128];
    QHash<char32_t, double> Single;
    // Looked up by the cluster's slice of the line, without a copy.
    std::unordered_map<std::u16string, double, ClusterHash, std::equal_to<>> Clusters;
  };
  double Single(char32_t c);
  double Cluster(QStringView cluster);

  // One entry per face, style and size met; cleared when there are many, as
  // zooming through sizes would otherwise add entries without end.
  std::unordered_map<QString, std::unique_ptr<Entry>> FEntries;
  Entry* FCurrent = nullptr;
  QString FCurrentName;
  int FCurrentSize = 0;
  TFontStyles FCurrentStyle;
};
