// What a report's script may do to an object, read from the script library's
// registry once per process: for each registered class its writable
// properties, its methods with their parameters' types, its events that
// take only the sender, and the parts it publishes (a font, a frame, a
// highlight, a collection, ...: class-valued members that are no
// components); for each enumeration its values. The engine_script target
// writes its statements from it, so that a member registered tomorrow is
// tried without anyone listing it.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

#include "script/core/zq_itypes.h"

namespace kbo {
class ClassInfo;
}

namespace kbofuzz {

// A type as the registry declares it.
struct TScriptType {
  TzqVarType Typ = fvtVariant;
  QString Name;
};

struct TScriptMember {
  enum TKind { Property, Method, Event };
  TKind Kind = Property;
  QString Name;
  TScriptType Type;                 // the property's or the function's
  std::vector<TScriptType> Params;  // a method's, an indexed property's index
  bool Writable = false;
  bool Indexed = false;
  bool VarParams = false;    // a method that writes back into an argument
  bool NotifyEvent = false;  // an event whose handler takes the sender only
  bool Part = false;         // reads an object of a registered class that is no component
  int Level = 0;             // registered by the class (0), its parent (1), ...
};

struct TScriptClass {
  QString Name;
  const kbo::ClassInfo* Class = nullptr;
  std::vector<TScriptMember> Members;  // its own, then its ancestors'
};

class TScriptCatalog {
 public:
  // Built on first use from a report's prepared script.
  static const TScriptCatalog& Get();

  // Null when the script knows no class of that name.
  const TScriptClass* Find(const QString& className) const;
  // The values of an enumeration or of a set's elements; none for another type.
  QStringList EnumValues(const QString& typeName) const { return FEnums.value(typeName.toUpper()); }
  bool IsSet(const QString& typeName) const { return FSets.value(typeName.toUpper()); }
  // Registered classes a script can make that inherit Base, by name.
  QStringList Makeable(const kbo::ClassInfo& base) const;

 private:
  TScriptCatalog();

  QHash<QString, TScriptClass> FClasses;  // by upper-cased name
  QHash<QString, QStringList> FEnums;
  QHash<QString, bool> FSets;  // by upper-cased name: no value is 0
};

}  // namespace kbofuzz
