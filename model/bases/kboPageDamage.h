// What spoils the pages of a store of prepared pages: each reason once, with
// the pages it spoils. The store notes what it meets building and drawing a
// page, the preview what fails when it asks for one; the preview tells it.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <cstdint>
#include <set>

class TkboPageDamage {
 public:
  struct TReason {
    QString Text;
    std::set<int> Pages;  // from 0
  };

  // Notes that Reason spoils page Index (from 0); false when that was known.
  bool Add(int index, const QString& reason);
  void Clear();
  bool Empty() const { return FReasons.isEmpty(); }
  // In the order they were met.
  const QList<TReason>& Reasons() const { return FReasons; }
  // Grows with every change, so that a reader tells whether there is news.
  uint64_t Changes() const { return FChanges; }

  // One line a reason, "Page 3: reason" or "Pages 2, 5-7: reason", the
  // reasons' own line breaks and the lines joined by Separator. Past a
  // bound, pages and reasons are counted rather than named.
  QString Text(const QString& separator) const;
  // The line of Reason on Pages (from 0), its line breaks made Separator.
  static QString Line(const std::set<int>& pages, QString reason, const QString& separator);

 private:
  QList<TReason> FReasons;
  QHash<QString, qsizetype> FIndex;  // a reason's place in FReasons
  uint64_t FChanges = 0;
};
