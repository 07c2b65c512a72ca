// The dispatch and registration shared by the library modules.
#include "script/classes/zq_iclassesmembers.h"
#include "script/core/zq_iinterpreter.h"

namespace zq_iclassesrtti {

namespace {

const TClassMembers* Find(TClassTable table, const kbo::ClassInfo* cls) {
  for (const TClassMembers& m : table)
    if (&m.ClassRef() == cls) return &m;
  return nullptr;
}

}  // namespace

TMemberRegistrar::TMemberRegistrar(TzqScript* script, TClassTable table)
    : FScript(script),
      FCall([table](TObject* instance, const kbo::ClassInfo* cls, const QString& name,
                    TzqMethodHelper* caller) {
        const TClassMembers* m = Find(table, cls);
        return m && m->Call ? m->Call(instance, name, caller) : Variant(0);
      }),
      FGet([table](TObject* instance, const kbo::ClassInfo* cls, const QString& name) {
        const TClassMembers* m = Find(table, cls);
        return m && m->Get ? m->Get(instance, name) : Variant(0);
      }),
      FSet([table](TObject* instance, const kbo::ClassInfo* cls, const QString& name, const Variant& value) {
        const TClassMembers* m = Find(table, cls);
        if (m && m->Set) m->Set(instance, name, value);
      }) {}

void TMemberRegistrar::IntConstants(std::initializer_list<std::pair<const char*, int>> constants) const {
  for (const auto& [name, value] : constants)
    FScript->AddConst(QLatin1String(name), QStringLiteral("Integer"), value);
}

void TMemberRegistrar::Enums(std::span<const TEnumType> types) const {
  for (const TEnumType& e : types) {
    const QString name = QLatin1String(e.Name), members = QLatin1String(e.Members);
    if (e.IsSet)
      FScript->AddEnumSet(name, members);
    else
      FScript->AddEnum(name, members);
  }
}

TzqClassVariable* TMemberRegistrar::AddClass(const kbo::ClassInfo& cls, const char* ancestor) const {
  return FScript->AddClass(cls, QLatin1String(ancestor));
}

void TMemberRegistrar::Methods(TzqClassVariable& c, std::initializer_list<const char*> syntaxes) const {
  for (const char* syntax : syntaxes) {
    const QString text = QLatin1String(syntax);
    if (text.startsWith(QLatin1String("constructor ")))
      c.AddConstructor(text, FCall);
    else
      c.AddMethod(text, FCall);
  }
}

void TMemberRegistrar::ReadOnly(TzqClassVariable& c, const char* name, const char* type) const {
  c.AddProperty(QLatin1String(name), QLatin1String(type), FGet);
}

void TMemberRegistrar::ReadWrite(TzqClassVariable& c, const char* name, const char* type) const {
  c.AddProperty(QLatin1String(name), QLatin1String(type), FGet, FSet);
}

void TMemberRegistrar::Indexed(TzqClassVariable& c, const char* name, const char* index, const char* type,
                               bool isReadOnly) const {
  c.AddIndexProperty(QLatin1String(name), QLatin1String(index), QLatin1String(type), FCall, isReadOnly);
}

void TMemberRegistrar::ByDefault(TzqClassVariable& c, const char* name, const char* index, const char* type,
                                 bool isReadOnly) const {
  c.AddDefaultProperty(QLatin1String(name), QLatin1String(index), QLatin1String(type), FCall, isReadOnly);
}

void TMemberRegistrar::Events(TzqClassVariable& c,
                              std::initializer_list<std::pair<const char*, TzqEventFactory>> events) const {
  for (const auto& [name, factory] : events) c.AddEvent(QLatin1String(name), factory);
}

}  // namespace zq_iclassesrtti
