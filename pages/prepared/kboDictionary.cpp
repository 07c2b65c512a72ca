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
  FSourceNames.clear();
  FMissing.clear();
}

void TkboDictionary::Add(const QString& name, const QString& sourceName, TkboComponent* obj) {
  FSourceNames.push_back({sourceName, obj});
  auto it = std::lower_bound(FNames.begin(), FNames.end(), name, NameLess);
  if (it != FNames.end() && QString::compare(it->Name, name, Qt::CaseInsensitive) == 0) return;
  FNames.insert(it, {name, int(FSourceNames.size()) - 1});
}

QString TkboDictionary::AddUnique(const QString& prefix, const QString& sourceName, TkboComponent* obj) {
  QString name = CreateUniqueName(prefix);
  Add(name, sourceName, obj);
  return name;
}

QString TkboDictionary::CreateUniqueName(const QString& prefix) const {
  int n = 10000;
  while (n > 1 && !Contains(prefix + QString::number(n))) n /= 2;
  while (Contains(prefix + QString::number(n))) ++n;
  return prefix + QString::number(n);
}

const TkboDictionary::TSourceName* TkboDictionary::Find(const QString& name) const {
  auto it = std::lower_bound(FNames.begin(), FNames.end(), name, NameLess);
  if (it == FNames.end() || QString::compare(it->Name, name, Qt::CaseInsensitive) != 0) return nullptr;
  return &FSourceNames[size_t(it->Source)];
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
  FMissing.insert(name.toLower(), sourceName);
}

std::optional<QString> TkboDictionary::MissingSourceName(const QString& name) const {
  const auto it = FMissing.constFind(name.toLower());
  return it == FMissing.constEnd() ? std::nullopt : std::optional<QString>(*it);
}
