// Page guides as texts in the page's lists, and the virtual guides: the
// lines that show where a moving edge meets another object's edge exactly.
#pragma once

#include <QList>
#include <QString>
#include <optional>

class TStrings;

// A guide entry as a position: both "." and "," are taken as the decimal
// point, so that a report saved under any locale reads back; none for an
// entry that is still no number, which is then skipped.
std::optional<double> kboGuideValue(const QString& text);
// A guide position in the fixed number form (a point, never the locale's).
QString kboGuideText(double value);
// The entries of Guides that are numbers, each with its index in the list.
QList<std::pair<int, double>> kboGuideValues(const TStrings* guides);

// One line to draw, in report units.
struct TkboGuideItem {
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

class TkboVirtualGuides {
 public:
  void Add(double x1, double y1, double x2, double y2) { FItems.append({x1, y1, x2, y2}); }
  int Count() const { return int(FItems.size()); }
  const TkboGuideItem& Items(int index) const { return FItems.at(index); }
  void Clear() { FItems.clear(); }

 private:
  QList<TkboGuideItem> FItems;
};
