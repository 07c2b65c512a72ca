// The dispatch and registration shared by the library modules.
#include "script/classes/zq_iclassesmembers.h"
#include "script/core/zq_iinterpreter.h"

namespace zq_iclassesrtti {

namespace {

// Compares addresses, so it finds the exact class and not a descendant's ancestor. That is enough,
// because an inherited member arrives with the class it was registered under.
const TClassMembers* Find(TClassTable table, const kbo::ClassInfo* cls) {
  for (const TClassMembers& m : table)
    if (&m.ClassRef() == cls) return &m;
  return nullptr;
}

}  // namespace

// The table is a view and is not copied: it must outlive the registrar.
TMemberRegistrar::TMemberRegistrar(TzqScript* script, TClassTable table) : FScript(script), FTable(table) {}

const TClassMembers* TMemberRegistrar::EntryOf(const TzqClassVariable& c) const {
  return Find(FTable, c.ClassRef);
}

// The handlers of a class's members call its entry's functions, found once
// here rather than on every call.
TzqCallMethodNewEvent TMemberRegistrar::CallOf(const TzqClassVariable& c) const {
  const TClassMembers* m = EntryOf(c);
  // Captures the function pointer alone, not the entry or this, so the handler stays valid after
  // the registrar is gone. A class without an entry gets a null pointer and answers 0.
  return [call = m ? m->Call : nullptr](TObject* instance, const kbo::ClassInfo*, const QString& name,
                                        TzqMethodHelper* caller) {
    return call ? call(instance, name, caller) : Variant(0);
  };
}

TzqGetValueEvent TMemberRegistrar::GetOf(const TzqClassVariable& c) const {
  const TClassMembers* m = EntryOf(c);
  // Null for classes without readable properties, such as TFileStream in kMembers.
  return [get = m ? m->Get : nullptr](TObject* instance, const kbo::ClassInfo*, const QString& name) {
    return get ? get(instance, name) : Variant(0);
  };
}

TzqSetValueEvent TMemberRegistrar::SetOf(const TzqClassVariable& c) const {
  const TClassMembers* m = EntryOf(c);
  return [set = m ? m->Set : nullptr](TObject* instance, const kbo::ClassInfo*, const QString& name,
                                      const Variant& value) {
    // A write has no result, so a missing function simply drops the value.
    if (set) set(instance, name, value);
  };
}

void TMemberRegistrar::IntConstants(std::initializer_list<std::pair<const char*, int>> constants) const {
  for (const auto& [name, value] : constants)
    FScript->AddConst(QLatin1String(name), QStringLiteral("Integer"), value);
}

void TMemberRegistrar::Enums(std::span<const TEnumType> types) const {
  for (const TEnumType& e : types) {
    // Members is one comma-separated text whose order sets the values: "a, b, c" gives 0, 1, 2 as
    // an enumeration and 1, 2, 4 as a set.
    const QString name = QLatin1String(e.Name), members = QLatin1String(e.Members);
    if (e.IsSet)
      FScript->AddEnumSet(name, members);
    else
      FScript->AddEnum(name, members);
  }
}

// Gives null for a class already known, on which Add skips the members.
TzqClassVariable* TMemberRegistrar::AddClass(const kbo::ClassInfo& cls, const char* ancestor) const {
  return FScript->AddClass(cls, QLatin1String(ancestor));
}

void TMemberRegistrar::Methods(TzqClassVariable& c, std::initializer_list<const char*> syntaxes) const {
  for (const char* syntax : syntaxes) {
    const QString text = QLatin1String(syntax);
    // The match is case-sensitive and includes the blank; other declarations become methods.
    if (text.startsWith(QLatin1String("constructor "))) {
      const TClassMembers* m = EntryOf(c);
      // Without an entry the flag stays false. It must be false where Call does real work, as for
      // TFileStream, whose CREATE opens the file.
      c.AddConstructor(text, CallOf(c))->BuildsOnly = m && m->BuildsOnly;
    } else
      c.AddMethod(text, CallOf(c));
  }
}

void TMemberRegistrar::ReadOnly(TzqClassVariable& c, const char* name, const char* type) const {
  // No write handler is passed, which makes the property read-only.
  c.AddProperty(QLatin1String(name), QLatin1String(type), GetOf(c));
}

void TMemberRegistrar::ReadWrite(TzqClassVariable& c, const char* name, const char* type) const {
  c.AddProperty(QLatin1String(name), QLatin1String(type), GetOf(c), SetOf(c));
}

void TMemberRegistrar::Indexed(TzqClassVariable& c, const char* name, const char* index, const char* type,
                               bool isReadOnly) const {
  // Served by Call and not by Get or Set, because the index travels as an argument. The function
  // sees the name with a suffix, such as "VALUES.GET" or "VALUES.SET".
  c.AddIndexProperty(QLatin1String(name), QLatin1String(index), QLatin1String(type), CallOf(c), isReadOnly);
}

void TMemberRegistrar::ByDefault(TzqClassVariable& c, const char* name, const char* index, const char* type,
                                 bool isReadOnly) const {
  c.AddDefaultProperty(QLatin1String(name), QLatin1String(index), QLatin1String(type), CallOf(c), isReadOnly);
}

void TMemberRegistrar::Events(TzqClassVariable& c,
                              std::initializer_list<std::pair<const char*, TzqEventFactory>> events) const {
  // Events bypass the table: their factory serves them.
  for (const auto& [name, factory] : events) c.AddEvent(QLatin1String(name), factory);
}

}  // namespace zq_iclassesrtti
