#include "platform/kernel/kboReflection.h"

#include <QSet>
#include <algorithm>

#include "platform/kernel/kboClasses.h"

namespace kbo {

EnumInfo::EnumInfo(const char* typeName, const char* commaSeparatedNames)
    : FName(QString::fromLatin1(typeName)) {
  for (const QString& part : QString::fromLatin1(commaSeparatedNames).split(u',')) FNames << part.trimmed();
}

QString EnumInfo::NameOf(int ordinal) const {
  return ordinal >= 0 && ordinal < FNames.size() ? FNames.at(ordinal) : QString();
}

int EnumInfo::ValueOf(const QString& name) const {
  for (int i = 0; i < FNames.size(); ++i)
    if (FNames.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

bool PropInfo::IsOrdinal() const {
  switch (Kind) {
    case TypeKind::Integer:
    case TypeKind::Char:
    case TypeKind::Enumeration:
    case TypeKind::Boolean:
    case TypeKind::Set:
    case TypeKind::Int64:
      return true;
    default:
      return false;
  }
}

QString PropInfo::Type() const {
  if (Kind == TypeKind::Class && TypeName.isEmpty() && PropClassOf) return PropClassOf().Name();
  return TypeName;
}

ClassInfo::ClassInfo(QString name, const ClassInfo* parent, Factory factory)
    : FName(std::move(name)), FParent(parent), FFactory(std::move(factory)) {
  if (parent) {
    FPublished = parent->FPublished;
    FDeclared = parent->FDeclared;
    FPublishedByName = parent->FPublishedByName;
  }
}

bool ClassInfo::InheritsFrom(const ClassInfo& ancestor) const {
  for (const ClassInfo* c = this; c; c = c->FParent)
    if (c == &ancestor) return true;
  return false;
}

TObject* ClassInfo::NewInstance(TComponent* owner) const {
  if (!FFactory)
    throw EClassNotFound(QStringLiteral("Cannot create an instance of abstract class %1").arg(FName));
  return FFactory(owner);
}

TObject* ClassInfo::Create(TComponent* owner) const { return Constructed(NewInstance(owner)); }

const PropInfo* ClassInfo::FindProperty(const QString& name) const {
  auto it = FPublishedByName.constFind(name.toUpper());
  return it == FPublishedByName.cend() ? nullptr : it->get();
}

const PropInfo* ClassInfo::FindDeclared(const QString& name) const {
  for (auto it = FDeclared.rbegin(); it != FDeclared.rend(); ++it)
    if ((*it)->Name.compare(name, Qt::CaseInsensitive) == 0) return it->get();
  return nullptr;
}

PropInfo& ClassInfo::AddDeclared(PropPtr prop) {
  FDeclared.push_back(prop);
  return *prop;
}

PropInfo& ClassInfo::AddPublished(PropPtr prop) {
  AddDeclared(prop);
  Publish(prop);
  return *prop;
}

PropInfo& ClassInfo::PublishDeclared(const QString& name) {
  const PropInfo* declared = FindDeclared(name);
  if (!declared) throw EPropertyError(QStringLiteral("%1 declares no property %2").arg(FName, name));
  // A copy, so that this class may change its default or stored flag alone.
  auto prop = std::make_shared<PropInfo>(*declared);
  Publish(prop);
  return *prop;
}

void ClassInfo::Publish(PropPtr prop) {
  // A property published again by a descendant keeps its place in the list.
  const QString key = prop->Name.toUpper();
  auto it = std::find_if(FPublished.begin(), FPublished.end(),
                         [&](const PropPtr& p) { return p->Name.toUpper() == key; });
  if (it != FPublished.end())
    *it = prop;
  else
    FPublished.push_back(prop);
  FPublishedByName.insert(key, prop);
}

namespace {
QHash<QString, const ClassInfo*>& Registry() {
  static QHash<QString, const ClassInfo*> registry;
  return registry;
}

QSet<QString>& EventTypes() {
  static QSet<QString> types;
  return types;
}

}  // namespace

void RegisterEventTypes(std::initializer_list<const char*> names) {
  for (const char* name : names) EventTypes().insert(QString::fromLatin1(name));
}

bool IsEventType(const QString& name) { return EventTypes().contains(name); }

void RegisterClass(const ClassInfo& info) {
  for (const PropPtr& p : info.FDeclared)
    if (p->IsEvent && !IsEventType(p->TypeName))
      throw EPropertyError(
          QStringLiteral("%1.%2: unknown event type %3").arg(info.Name(), p->Name, p->TypeName));
  Registry().insert(info.Name().toUpper(), &info);
}

void UnRegisterClass(const ClassInfo& info) {
  auto it = Registry().find(info.Name().toUpper());
  if (it != Registry().end() && *it == &info) Registry().erase(it);
}

const ClassInfo* GetClass(const QString& name) { return Registry().value(name.toUpper(), nullptr); }

std::vector<const ClassInfo*> RegisteredClasses() {
  const QList<const ClassInfo*> values = Registry().values();
  return std::vector<const ClassInfo*>(values.begin(), values.end());
}

const ClassInfo& FindClass(const QString& name) {
  if (const ClassInfo* info = GetClass(name)) return *info;
  throw EClassNotFound(QStringLiteral("Class %1 not found").arg(name));
}

}  // namespace kbo
