#include "pages/text/kboTextMeasure.h"

#include <QTextBoundaryFinder>
#include <cmath>
#include <limits>

namespace {
constexpr size_t kMaxEntries = 64;
}

void TkboTextMeasure::SetFont(const TFont& font, int pixelSize) {
  if (FCurrent && pixelSize == FCurrentSize && font.Style() == FCurrentStyle && font.Name() == FCurrentName)
    return;
  const QString key = QStringLiteral("%1|%2|%3").arg(font.Name()).arg(pixelSize).arg(font.Style().Bits());
  auto it = FEntries.find(key);
  if (it == FEntries.end()) {
    if (FEntries.size() >= kMaxEntries) FEntries.clear();
    QFont f = font.ToQFont(pixelSize);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    auto entry = std::make_unique<Entry>();
    entry->Metrics.emplace(f);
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

double TkboTextMeasure::Cluster(const QString& cluster) {
  auto it = FCurrent->Clusters.constFind(cluster);
  if (it != FCurrent->Clusters.constEnd()) return it.value();
  const double w = FCurrent->Metrics->horizontalAdvance(cluster);
  FCurrent->Clusters.insert(cluster, w);
  return w;
}

void TkboTextMeasure::Advances(const char32_t* text, int count, double* out) {
  // Below U+0300 (where the combining marks begin) every code point is a
  // cluster of its own.
  bool simple = true;
  for (int k = 0; k < count && simple; ++k) simple = text[k] < 0x300;
  if (simple) {
    for (int k = 0; k < count; ++k) out[k] = Single(text[k]);
    return;
  }
  const QString s = QString::fromUcs4(text, count);
  // The UTF-16 offset at which each code point ends.
  std::vector<int> ends(static_cast<size_t>(count));
  for (int k = 0, u = 0; k < count; ++k) ends[size_t(k)] = u += QChar::requiresSurrogates(text[k]) ? 2 : 1;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
  int first = 0;  // first code point of the current cluster
  for (int k = 0; k < count; ++k) {
    finder.setPosition(ends[size_t(k)]);
    if (k + 1 < count && !finder.isAtBoundary()) {
      out[k] = 0;
      continue;
    }
    if (k == first) {
      out[k] = Single(text[k]);
    } else {
      const int start = first == 0 ? 0 : ends[size_t(first - 1)];
      out[k] = Cluster(s.mid(start, ends[size_t(k)] - start));
    }
    first = k + 1;
  }
}
