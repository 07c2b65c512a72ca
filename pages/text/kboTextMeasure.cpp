/*
 * Gives each code point of a text its advance, measuring through a cache kept per font. SetFont
 * picks the cache entry and has to come before Advances, which uses the current entry without
 * checking for one. Advances takes a lone code point's width from Single and a longer cluster's
 * from Cluster; on a miss both ask the font metrics and store the answer in that entry.
 */
#include "pages/text/kboTextMeasure.h"

#include <QTextBoundaryFinder>
#include <cmath>
#include <limits>

#include "platform/values/kboUtf8.h"

namespace {
constexpr size_t kMaxEntries = 64;
}

void TkboTextMeasure::SetFont(const TFont& font, int pixelSize) {
  if (FCurrent && pixelSize == FCurrentSize && font.Style() == FCurrentStyle && font.Name() == FCurrentName)
    return;
  const QString key = QStringLiteral("%1|%2|%3").arg(font.Name()).arg(pixelSize).arg(font.Style().Bits());
  auto it = FEntries.find(key);
  if (it == FEntries.end()) {
    // This also frees the entry FCurrent points to, so FCurrent has to be set again before the
    // next measurement, as it is below.
    if (FEntries.size() >= kMaxEntries) FEntries.clear();
    QFont f = font.ToQFont(pixelSize);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    auto entry = std::make_unique<Entry>();
    entry->Metrics.emplace(f);
    // NaN marks a width not yet measured; 0 could not, since it is the real width of most control
    // characters.
    std::fill(std::begin(entry->Ascii), std::end(entry->Ascii), std::numeric_limits<double>::quiet_NaN());
    it = FEntries.emplace(key, std::move(entry)).first;
  }
  FCurrent = it->second.get();
  FCurrentName = font.Name();
  FCurrentSize = pixelSize;
  FCurrentStyle = font.Style();
}

double TkboTextMeasure::Single(char32_t c) {
  if (c < 128 && !std::isnan(FCurrent->Ascii[c])) return FCurrent->Ascii[c];
  if (c >= 128) {
    auto it = FCurrent->Single.constFind(c);
    if (it != FCurrent->Single.constEnd()) return it.value();
  }
  double w;
  if (c == U'\t')
    w = FCurrent->Metrics->horizontalAdvance(u' ');
  else if (c < 0x20)
    w = 0;
  else
    w = FCurrent->Metrics->horizontalAdvance(QString::fromUcs4(&c, 1));
  if (c < 128)
    FCurrent->Ascii[c] = w;
  else
    FCurrent->Single.insert(c, w);
  return w;
}

double TkboTextMeasure::Cluster(QStringView cluster) {
  const std::u16string_view key(cluster.utf16(), size_t(cluster.size()));
  auto it = FCurrent->Clusters.find(key);
  if (it != FCurrent->Clusters.end()) return it->second;
  const double w = FCurrent->Metrics->horizontalAdvance(cluster.toString());
  FCurrent->Clusters.emplace(key, w);
  return w;
}

void TkboTextMeasure::Advances(QStringView text, std::span<double> out) {
  size_t k = 0;
  // Below U+0300 (where the combining marks begin) every unit is a code
  // point and a cluster of its own.
  if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x300; })) {
    for (; k < out.size() && k < size_t(text.size()); ++k) out[k] = Single(text[qsizetype(k)].unicode());
  } else {
    // A cluster's advance stands on its last code point, the others get 0.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype first = 0;  // the UTF-16 index where the current cluster starts
    for (qsizetype i = 0, units = 1; i < text.size() && k < out.size(); i += units, ++k) {
      const char32_t c = kboCodePointAt(text, i, &units);
      const qsizetype end = i + units;
      finder.setPosition(end);
      if (end < text.size() && !finder.isAtBoundary()) {
        out[k] = 0;
        continue;
      }
      // For "e", U+0301, "x" the results are 0, the width of the pair, then the width of "x". A
      // lone surrogate pair still has first == i and goes to Single.
      out[k] = first == i ? Single(c) : Cluster(text.sliced(first, end - first));
      first = end;
    }
  }
  // k counts code points, so an output sized by UTF-16 units has entries left over after surrogate
  // pairs; zeros keep old values out of later sums.
  std::fill(out.begin() + ptrdiff_t(k), out.end(), 0.0);
}
