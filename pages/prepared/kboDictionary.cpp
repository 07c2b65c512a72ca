/*
 * Maps names, without regard to case, to source objects and their paths. Add stores the path and
 * object in FSourceNames, and FIndex and FNames hold the index of that entry for lookups and
 * listing. Two const methods change mutable state: Names() sorts FNames on demand, and
 * CreateUniqueName remembers the numbers it has counted over.
 */
#include "pages/prepared/kboDictionary.h"

#include <algorithm>

#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboDictionary, c) {}

namespace {

bool NameLess(const TkboDictionary::TName& entry, const QString& name) {
  return QString::compare(entry.Name, name, Qt::CaseInsensitive) < 0;
}

}  // namespace

void TkboDictionary::Clear() {
  FNames.clear();
  FNamesSorted = true;
  FIndex.clear();
  // A run kept past this point would make numbering resume at its old end instead of at 1.
  FTakenRuns.clear();
  FSourceNames.clear();
  FMissing.clear();
}

void TkboDictionary::Add(const QString& name, const QString& sourceName, TkboComponent* obj) {
  FSourceNames.push_back({sourceName, obj});
  const int source = int(FSourceNames.size()) - 1;
  // A hash and a list in the order added: a run adds tens of thousands of
  // names, which a sorted list would move one by one.
  if (!FIndex.contains(name.toCaseFolded())) {
    FIndex.insert(name.toCaseFolded(), source);
    // Stays true only while names arrive in ascending order: "m10" after "m9" clears it, since
    // names compare as text.
    FNamesSorted = FNamesSorted && (FNames.empty() || NameLess(FNames.back(), name));
    FNames.push_back({name, source});
  }
}

const std::vector<TkboDictionary::TName>& TkboDictionary::Names() const {
  if (!FNamesSorted) {
    std::sort(FNames.begin(), FNames.end(),
              [](const TName& a, const TName& b) { return NameLess(a, b.Name); });
    FNamesSorted = true;
  }
  return FNames;
}

QString TkboDictionary::AddUnique(const QString& prefix, const QString& sourceName, TkboComponent* obj) {
  QString name = CreateUniqueName(prefix);
  Add(name, sourceName, obj);
  return name;
}

QString TkboDictionary::CreateUniqueName(const QString& prefix) const {
  // With m1 to m5 taken, halving passes 9 and stops at 4, and counting up gives m6. The run is
  // then 4 to 6, so the next call jumps from 4 straight to 6.
  int n = 10000;
  while (n > 1 && !Contains(prefix + QString::number(n))) n /= 2;
  // Names are never taken back but by Clear: the numbers counted over last
  // time are still taken, and the count goes on after them.
  TTakenRun& taken = FTakenRuns[prefix.toLower()];
  const bool inRun = n >= taken.From && n <= taken.To;
  const int from = n;
  // Resumes at To, not after it: that number was free when found, and is returned again if the
  // caller never added it.
  if (inRun) n = taken.To;
  while (Contains(prefix + QString::number(n))) ++n;
  taken = {inRun ? taken.From : from, n};
  return prefix + QString::number(n);
}

const TkboDictionary::TSourceName* TkboDictionary::Find(const QString& name) const {
  const auto it = FIndex.constFind(name.toCaseFolded());
  // The pointer goes into a vector, so it holds only until the next Add or Clear.
  return it == FIndex.constEnd() ? nullptr : &FSourceNames[size_t(*it)];
}

TkboComponent* TkboDictionary::GetObject(const QString& name) const {
  const TSourceName* entry = Find(name);
  return entry ? entry->Object : nullptr;
}

QString TkboDictionary::GetSourceName(const QString& name) const {
  const TSourceName* entry = Find(name);
  return entry ? entry->SourceName : QString();
}

void TkboDictionary::AddMissing(const QString& name, const QString& sourceName) {
  // Unlike Add, a repeated name replaces the earlier path.
  FMissing.insert(name.toLower(), sourceName);
}

std::optional<QString> TkboDictionary::MissingSourceName(const QString& name) const {
  const auto it = FMissing.constFind(name.toLower());
  return it == FMissing.constEnd() ? std::nullopt : std::optional<QString>(*it);
}
