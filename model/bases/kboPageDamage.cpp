#include "model/bases/kboPageDamage.h"

#include <QStringList>

#include "model/util/kboRes.h"
#include "platform/values/kboSysUtils.h"

namespace {

// What a text names at most: a reason spoiling every other page of a long
// report, or a file of many damaged objects, still gives a text that a
// screen holds.
constexpr int kNamedRuns = 20;
constexpr int kNamedReasons = 20;

QString Get(const char* key) { return kboResources().Get(QLatin1String(key)); }

// "2, 3, 5-7": the pages from 1, three or more in a row as a run; the
// first kNamedRuns named and the pages after them counted.
QString PagesText(const std::set<int>& pages) {
  QStringList runs;
  int left = 0;
  for (auto it = pages.begin(); it != pages.end();) {
    const int first = *it;
    int last = first;
    for (++it; it != pages.end() && *it == last + 1; ++it) ++last;
    for (int page = first; page <= last; ++page) {
      if (runs.size() == kNamedRuns) {
        left += last - page + 1;
        break;
      }
      if (last - page >= 2) {
        runs << QStringLiteral("%1-%2").arg(page + 1).arg(last + 1);
        break;
      }
      runs << QString::number(page + 1);
    }
  }
  const QString named = runs.join(QStringLiteral(", "));
  return left == 0 ? named : Format(Get("clAndMorePages"), {Variant(named), Variant(left)});
}

}  // namespace

bool TkboPageDamage::Add(int index, const QString& reason) {
  auto found = FIndex.constFind(reason);
  if (found == FIndex.constEnd()) {
    found = FIndex.insert(reason, FReasons.size());
    FReasons.append({reason, {}});
  }
  if (!FReasons[*found].Pages.insert(index).second) return false;
  ++FChanges;
  return true;
}

void TkboPageDamage::Clear() {
  if (Empty()) return;
  FReasons.clear();
  FIndex.clear();
  ++FChanges;
}

QString TkboPageDamage::Line(const std::set<int>& pages, QString reason, const QString& separator) {
  reason.replace(QLatin1Char('\n'), separator);
  return Format(Get(pages.size() == 1 ? "clOnPage" : "clOnPages"),
                {Variant(PagesText(pages)), Variant(reason)});
}

QString TkboPageDamage::Text(const QString& separator) const {
  QStringList lines;
  for (const TReason& reason : FReasons) {
    if (lines.size() == kNamedReasons) {
      lines << Format(Get("clAndMoreDamage"), {Variant(int(FReasons.size()) - kNamedReasons)});
      break;
    }
    lines << Line(reason.Pages, reason.Text, separator);
  }
  return lines.join(separator);
}
