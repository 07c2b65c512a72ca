// The script API as a report's script sees it, read from the registry of the
// script library at run time: for an object, every method it may call and
// every property it may set, each with the types of its arguments; and the
// values of every enumeration. Tests and fuzzers that call the whole API
// walk it from here, so that a member registered tomorrow is called too.
#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

#include "platform/kernel/kboReflection.h"
#include "script/core/zq_itypes.h"

class TObject;
class TzqScript;
class TzqClassVariable;

namespace kbotest {

// A value type as the script declares it: the kind, and the class or
// enumeration name where there is one; for a var parameter, which takes a
// variable only, the type a variable for it is declared with.
struct TApiType {
  TzqVarType Kind = fvtVariant;
  QString Name;
  QString VarType;
};

// One way a script changes an object: a call of a method (a procedure or
// function, not a constructor), or an assignment to a property or to an
// indexed property. Params are the arguments of a call, the indices of an
// indexed property; Value is the type assigned.
struct TApiMember {
  enum TKind { Method, Setter, IndexSetter };
  TKind Kind = Method;
  QString Name;
  QString Declarer;  // the registered class that declares it
  QString Origin;    // the farthest of its ancestors that declares it too
  bool IsFunction = false;
  std::vector<TApiType> Params;
  TApiType Value;
};

class TScriptApi {
 public:
  // Reads the registrations the script sees, its own and its parents'.
  explicit TScriptApi(const TzqScript& script);

  // The registration a script uses for an object of that class: the class's
  // own, else its nearest registered ancestor's; null for none.
  const TzqClassVariable* RegistrationOf(const kbo::ClassInfo& cls) const;
  // Every method and setter of the registration and its ancestors, the
  // nearest declaration of each name, ordered by name. Read-only properties
  // and published properties without a writer are left out.
  std::vector<TApiMember> Members(const kbo::ClassInfo& cls) const;
  // The names of an enumeration's or set's values, in order; empty for a
  // type the script does not know as one.
  QStringList EnumValues(const QString& typeName) const;
  // Whether the class is registered under its own name.
  bool Knows(const kbo::ClassInfo& cls) const;
  // Whether a script finds the member on the registration of that name.
  bool Has(const QString& className, const QString& member) const;
  // The type of the member a script finds under that name on the
  // registration of that name; empty when there is none.
  TApiType MemberType(const QString& className, const QString& member) const;
  // The script's values for a type that is no class: zero and a huge value
  // for numbers, the empty and a huge text (the script variable Huge) for
  // texts, both truth values, every value of an enumeration (and the empty
  // set before a set's values).
  QStringList Literals(const TApiType& type) const;
  // How a script makes an object of the class with no owner ("C.Create" or
  // "C.Create(nil)"); empty for an abstract class or one whose constructor
  // takes more.
  QString Construction(const kbo::ClassInfo& cls) const;
  // The classes the script knows that inherit from Base and can be made,
  // by name.
  std::vector<const kbo::ClassInfo*> MadeClasses(const kbo::ClassInfo& base) const;

 private:
  const TzqScript& FScript;
  mutable std::map<const kbo::ClassInfo*, std::vector<TApiMember>> FMembers;
  mutable std::map<const kbo::ClassInfo*, std::vector<const kbo::ClassInfo*>> FMade;
  std::map<QString, QStringList> FEnums;  // by upper-cased type name
  std::map<QString, bool> FSets;          // the same: whose values are bits
};

}  // namespace kbotest
