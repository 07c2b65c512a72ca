/*
 * Answers what a script may call, set, pass and construct, by walking the registrations of a
 * script and its parents. The constructor gathers the enumeration values once; the member and
 * class lists are built on first request and then cached by class, so a later registration does
 * not show in a list already asked for. Queries start at a class's registration, follow its
 * registered ancestors, and turn the types found into literals for script text. The script is held
 * by reference and must outlive the object.
 */
#include "tests/engine/script_api.h"

#include <algorithm>

#include "platform/kernel/kboClasses.h"
#include "script/core/zq_iclasses.h"
#include "script/core/zq_iinterpreter.h"

namespace kbotest {

namespace {

// VarType stays empty here; Members fills it for var parameters.
TApiType TypeOf(const TzqCustomVariable& item) { return {item.Typ, item.TypeName, QString()}; }

// The registration's members first, then its ancestors', as a script finds
// them; a chain that comes back to a registration ends there.
std::vector<const TzqClassVariable*> Chain(const TzqClassVariable* c, const TzqScript& script) {
  // The order matters: Members keeps the first declaration it meets and takes the last one as the
  // origin. A null start gives an empty chain.
  std::vector<const TzqClassVariable*> chain;
  for (; c && std::find(chain.begin(), chain.end(), c) == chain.end(); c = script.FindClass(c->Ancestor))
    chain.push_back(c);
  return chain;
}

// A published property a script sets through reflection: only one with a writer.
bool Writable(const TzqPropertyHelper& p) {
  // An unpublished property goes by its own flag, a published one by its reflection entry; with no
  // class or no entry it counts as not writable.
  if (!p.IsPublished) return !p.IsReadOnly;
  const kbo::PropInfo* info = p.ClassRef ? p.ClassRef->FindProperty(p.Name) : nullptr;
  return info && info->IsWritable();
}

}  // namespace

TScriptApi::TScriptApi(const TzqScript& script) : FScript(script) {
  // An enumeration's type item comes first, its values after it, each
  // carrying the type's name.
  for (const TzqScript* s = &script; s; s = s->Parent())
    for (int i = 0; i < s->Count(); ++i) {
      const auto* item = kbo::As<TzqCustomVariable>(s->Items(i));
      // Skipped are the type's own item, whose name is the type's, and writable items, which are
      // variables of the type and not values.
      if (!item || item->Typ != fvtEnum || item->Name == item->TypeName || !item->IsReadOnly) continue;
      FEnums[item->TypeName.toUpper()].append(item->Name);
    }
  // The items are sorted by name: the values go back to their order. A set
  // counts from 1.
  const auto value = [&](const QString& name) { return script.Find(name)->Value.AsInt64(); };
  for (auto& [type, names] : FEnums) {
    std::sort(names.begin(), names.end(),
              [&](const QString& a, const QString& b) { return value(a) < value(b); });
    // The list has at least one name, since an entry is made only by appending to it. Values 1, 2,
    // 4 mark a set; 0, 1, 2 an enumeration.
    FSets[type] = value(names.front()) == 1;
  }
}

const TzqClassVariable* TScriptApi::RegistrationOf(const kbo::ClassInfo& cls) const {
  // This climbs the parents of the class itself, so a class with no registration ends at its
  // nearest registered ancestor.
  for (const kbo::ClassInfo* c = &cls; c; c = c->Parent())
    if (const TzqClassVariable* registration = FScript.FindClass(c->Name())) return registration;
  return nullptr;
}

bool TScriptApi::Knows(const kbo::ClassInfo& cls) const { return FScript.FindClass(cls.Name()) != nullptr; }

std::vector<TApiMember> TScriptApi::Members(const kbo::ClassInfo& cls) const {
  const auto known = FMembers.find(&cls);
  if (known != FMembers.end()) return known->second;
  // A class without a registration gets an empty list, which is cached as well.
  std::vector<TApiMember>& members = FMembers[&cls];
  QStringList seen;
  const std::vector<const TzqClassVariable*> chain = Chain(RegistrationOf(cls), FScript);
  for (const TzqClassVariable* c : chain)
    for (int i = 0; i < c->MemberCount(); ++i) {
      TzqCustomHelper* helper = c->Members(i);
      const QString key = helper->Name.toUpper();
      if (seen.contains(key)) continue;
      // Marked before the checks below, so a nearer constructor or read-only property also hides
      // an ancestor's member of that name.
      seen.append(key);
      TApiMember m;
      m.Name = helper->Name;
      // The search below does not stop at a match: for a chain A, B, C with the name in A and C,
      // Declarer is A and Origin is C.
      m.Declarer = c->Name;
      for (const TzqClassVariable* ancestor : chain)
        for (int j = 0; j < ancestor->MemberCount(); ++j)
          if (ancestor->Members(j)->Name.toUpper() == key) m.Origin = ancestor->Name;
      if (const auto* method = kbo::As<TzqMethodHelper>(helper)) {
        if (method->Typ == fvtConstructor) continue;
        for (int p = 0; p < method->Count(); ++p) {
          const TzqParamItem& param = *method->Params(p);
          m.Params.push_back(TypeOf(param));
          if (param.IsVarParam) m.Params.back().VarType = param.FullTypeName();
        }
        // An indexed property comes as a method: its parameters are the indices, and its own type
        // is that of the value assigned.
        if (method->IsIndexProperty) {
          if (method->IsReadOnly) continue;
          m.Kind = TApiMember::IndexSetter;
          m.Value = TypeOf(*method);
        } else {
          m.Kind = TApiMember::Method;
          m.IsFunction = !method->FullTypeName().isEmpty();
        }
      } else if (const auto* property = kbo::As<TzqPropertyHelper>(helper)) {
        if (!Writable(*property)) continue;
        m.Kind = TApiMember::Setter;
        m.Value = TypeOf(*property);
      } else {
        // Events, and the components a form class lists, are set otherwise.
        continue;
      }
      members.push_back(std::move(m));
    }
  // Names are unique in upper case by now, so the order does not depend on that of the
  // registrations.
  std::sort(members.begin(), members.end(),
            [](const TApiMember& a, const TApiMember& b) { return a.Name.toUpper() < b.Name.toUpper(); });
  return members;
}

QStringList TScriptApi::EnumValues(const QString& typeName) const {
  const auto it = FEnums.find(typeName.toUpper());
  return it == FEnums.end() ? QStringList() : it->second;
}

bool TScriptApi::Has(const QString& className, const QString& member) const {
  const TzqClassVariable* c = FScript.FindClass(className);
  // Writability is not asked, so a member found here may be absent from Members.
  return c && c->Find(member);
}

TApiType TScriptApi::MemberType(const QString& className, const QString& member) const {
  const TzqClassVariable* c = FScript.FindClass(className);
  const TzqCustomHelper* helper = c ? c->Find(member) : nullptr;
  // The fallback has the variant kind, so the kind alone does not tell a missing member from a
  // variant one.
  return helper ? TypeOf(*helper) : TApiType{fvtVariant, QString(), QString()};
}

QStringList TScriptApi::Literals(const TApiType& type) const {
  switch (type.Kind) {
    case fvtInt:
    case fvtInt64:
      return {QStringLiteral("0"), QStringLiteral("2147483647")};
    case fvtFloat:
      return {QStringLiteral("0"), QStringLiteral("1E300")};
    case fvtBool:
      return {QStringLiteral("False"), QStringLiteral("True")};
    case fvtChar:
    case fvtString:
      return {QStringLiteral("''"), QStringLiteral("Huge")};
    case fvtEnum: {
      QStringList values = EnumValues(type.Name);
      // A type the constructor gathered no values for is given numbers instead.
      if (values.isEmpty()) return {QStringLiteral("0"), QStringLiteral("2147483647")};
      // The lookup cannot fail, as the constructor sets a flag for each type that has values. A
      // set of A and B gives 0, A, B.
      if (FSets.at(type.Name.toUpper())) values.prepend(QStringLiteral("0"));
      return values;
    }
    case fvtClass:
    case fvtArray:
      return {QStringLiteral("nil")};
    default:
      return {QStringLiteral("0"), QStringLiteral("2147483647")};
  }
}

QString TScriptApi::Construction(const kbo::ClassInfo& cls) const {
  const TzqClassVariable* c = FScript.FindClass(cls.Name());
  const auto* create = c ? kbo::As<TzqMethodHelper>(c->Find(QStringLiteral("Create"))) : nullptr;
  // A member called Create counts only if it is registered as a constructor.
  if (cls.IsAbstract() || !create || create->Typ != fvtConstructor) return QString();
  if (create->Count() == 0) return cls.Name() + QStringLiteral(".Create");
  // The one parameter must be of a class type, since nil is passed for it.
  if (create->Count() == 1 && create->Params(0)->Typ == fvtClass)
    return cls.Name() + QStringLiteral(".Create(nil)");
  return QString();
}

std::vector<const kbo::ClassInfo*> TScriptApi::MadeClasses(const kbo::ClassInfo& base) const {
  const auto known = FMade.find(&base);
  if (known != FMade.end()) return known->second;
  std::vector<const kbo::ClassInfo*>& classes = FMade[&base];
  for (const TzqScript* s = &FScript; s; s = s->Parent())
    for (int i = 0; i < s->Count(); ++i)
      if (const auto* c = kbo::As<TzqClassVariable>(s->Items(i)))
        if (c->ClassRef->InheritsFrom(base) && !Construction(*c->ClassRef).isEmpty())
          classes.push_back(c->ClassRef);
  // Sorting makes the first class the same whatever the order of registration; the catalog takes
  // that one when it needs an object to make.
  std::sort(classes.begin(), classes.end(),
            [](const kbo::ClassInfo* a, const kbo::ClassInfo* b) { return a->Name() < b->Name(); });
  return classes;
}

}  // namespace kbotest
