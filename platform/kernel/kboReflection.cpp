/*
 * Builds the descriptors of classes and their properties and keeps the registry that finds a class
 * by name. A ClassInfo starts with its parent's property lists, then adds to or replaces entries
 * in its own copies, so a look-up never climbs the chain. Registration stores the address of a
 * descriptor under its name, once the event types it uses are known; event types therefore have to
 * be registered before the classes.
 */
#include "platform/kernel/kboReflection.h"

#include <QSet>
#include <algorithm>

#include "platform/kernel/kboClasses.h"

namespace kbo {

EnumInfo::EnumInfo(const char* typeName, const char* commaSeparatedNames)
    : FName(QString::fromLatin1(typeName)) {
  // A name's position is its ordinal: "baNone, baLeft" gives 0 and 1, and trimming removes the
  // space after the comma. An explicit value in the list would become part of the name and shift
  // nothing.
  for (const QString& part : QString::fromLatin1(commaSeparatedNames).split(u',')) {
    FNames << part.trimmed();
    FUtf8Names << FNames.last().toUtf8();
  }
}

QByteArrayView EnumInfo::Utf8NameOf(int ordinal) const {
  return ordinal >= 0 && ordinal < FUtf8Names.size() ? QByteArrayView(FUtf8Names.at(ordinal))
                                                     : QByteArrayView();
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
  // The lists are copied as they stand now, so properties added to the parent later do not reach
  // this class. The PropInfo objects themselves stay shared with the parent; replacing one here
  // means storing another pointer, not changing the object.
  if (parent) {
    FAncestors = parent->FAncestors;
    // A class with n ancestors thus sits at index n in the chain of each descendant, which
    // InheritsFrom relies on.
    FAncestors.push_back(parent);
    FPublished = parent->FPublished;
    FDeclared = parent->FDeclared;
    FPublishedByName = parent->FPublishedByName;
  }
}

TObject* ClassInfo::NewInstance(TComponent* owner) const {
  if (!FFactory)
    throw EClassNotFound(QStringLiteral("Cannot create an instance of abstract class %1").arg(FName));
  return FFactory(owner);
}

TObject* ClassInfo::Create(TComponent* owner) const { return Constructed(NewInstance(owner)); }

const PropInfo* ClassInfo::FindProperty(const QString& name) const {
  const PropPtr* p = FPublishedByName.Find(QStringView(name));
  return p ? p->get() : nullptr;
}

const PropInfo* ClassInfo::FindPropertyUtf8(QByteArrayView name) const {
  const PropPtr* p = FPublishedByName.Find(name);
  return p ? p->get() : nullptr;
}

const PropInfo* ClassInfo::FindDeclared(const QString& name) const {
  // Searched from the end, so that a property declared again in this class is found before the
  // base's one of the same name.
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
  if (prop->Utf8Name.isEmpty()) prop->Utf8Name = prop->Name.toUtf8();
  // The list gives the order and the name map the look-up; both have to point to the same
  // descriptor, so both are updated here.
  auto it = std::find_if(FPublished.begin(), FPublished.end(),
                         [&](const PropPtr& p) { return AsciiNoCaseEqual(p->Name, prop->Name); });
  if (it != FPublished.end())
    *it = prop;
  else
    FPublished.push_back(prop);
  FPublishedByName.Set(prop->Utf8Name, prop);
}

namespace {
// Created at the first call, so it is ready however early a start-up registers a class.
NameMap<const ClassInfo*>& Registry() {
  static NameMap<const ClassInfo*> registry;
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
  // FDeclared includes the bases' properties, so an event inherited from a base is checked too.
  // The check comes before the registry is touched: a class that fails it is not registered.
  for (const PropPtr& p : info.FDeclared)
    if (p->IsEvent && !IsEventType(p->TypeName))
      throw EPropertyError(
          QStringLiteral("%1.%2: unknown event type %3").arg(info.Name(), p->Name, p->TypeName));
  // Only the address is kept, so the descriptor has to outlive its registration. A second class of
  // an equal name takes the place of the first.
  Registry().Set(info.Name().toUtf8(), &info);
}

void UnRegisterClass(const ClassInfo& info) {
  const QByteArray name = info.Name().toUtf8();
  const ClassInfo* const* found = Registry().Find(QByteArrayView(name));
  // Another descriptor may have taken the name since; it stays registered.
  if (found && *found == &info) Registry().Erase(name);
}

const ClassInfo* GetClass(const QString& name) {
  const ClassInfo* const* found = Registry().Find(QStringView(name));
  return found ? *found : nullptr;
}

const ClassInfo* GetClassUtf8(QByteArrayView name) {
  const ClassInfo* const* found = Registry().Find(name);
  return found ? *found : nullptr;
}

std::vector<const ClassInfo*> RegisteredClasses() {
  std::vector<const ClassInfo*> classes;
  Registry().ForEach([&](const ClassInfo* c) { classes.push_back(c); });
  return classes;
}

const ClassInfo& FindClass(const QString& name) {
  if (const ClassInfo* info = GetClass(name)) return *info;
  throw EClassNotFound(QStringLiteral("Class %1 not found").arg(name));
}

}  // namespace kbo
