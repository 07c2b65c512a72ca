// Class registrations, and the script's operations that make them and
// register methods and objects.
#include <algorithm>
#include <utility>

#include "platform/kernel/kboClassBuilder.h"
#include "script/core/zq_iclasses.h"
#include "script/core/zq_iinterpreter.h"
#include "script/core/zq_iobjects.h"
#include "script/tools/zq_itools.h"

// Builds the registrations through which scripts see host classes, and the script's calls that
// create them. AddClass constructs a registration, which fills itself with the class's published
// properties, and then gives it its Script; the Add methods turn declarations into member helpers
// that carry the registered class and the handler. Find resolves a member name through the
// registration and then its ancestors, which are looked up by name in the script. Members other
// than published ones must be added after Script is set, because their declarations and type names
// are resolved against it.
KBO_CLASS_INFO(TzqClassVariable, c) {}

namespace {

// The script type of a published property by its kind.
TzqTypeDesc PublishedType(const kbo::PropInfo& p) {
  using kbo::TypeKind;
  switch (p.Kind) {
    case TypeKind::Char:
      return {fvtChar, QString()};
    case TypeKind::Enumeration:
      // A boolean may also be described as an enumeration; its type name tells it apart, so that
      // scripts see a Bool and not an enumeration.
      if (p.TypeName.compare(QLatin1String("Boolean"), Qt::CaseInsensitive) == 0 ||
          p.TypeName.compare(QLatin1String("bool"), Qt::CaseInsensitive) == 0)
        return {fvtBool, QString()};
      return {fvtEnum, p.TypeName};
    case TypeKind::Boolean:
      return {fvtBool, QString()};
    case TypeKind::Float:
      return {fvtFloat, QString()};
    // A set is typed like an enumeration under the set's own type name.
    case TypeKind::Set:
      return {fvtEnum, p.TypeName};
    case TypeKind::String:
      return {fvtString, QString()};
    case TypeKind::Variant:
      return {fvtVariant, QString()};
    case TypeKind::Class:
      return {fvtClass, p.Type()};
    default:
      return {fvtInt, QString()};
  }
}

}  // namespace

// Script is still null while this runs, so published properties take their types from reflection
// through PublishedType and not from zqStrToVarType. The parameter added last is the one GetValue
// reads as Params(0).
TzqClassVariable::TzqClassVariable(const kbo::ClassInfo& classRef, const QString& ancestor)
    : TzqCustomVariable(classRef.Name(), fvtClass, classRef.Name()), ClassRef(&classRef), Ancestor(ancestor) {
  AddPublishedProperties(classRef);
  // The operand of a type cast.
  Add(kbo::Create<TzqParamItem>(QString(), fvtVariant, QString(), true, false));
}

TzqMethodHelper* TzqClassVariable::AddMember(TzqMethodHelper* member) {
  // Handlers receive this class, the one the member was registered under, even when the object is
  // of a derived class.
  member->ClassRef = ClassRef;
  FMembers.Add(member);
  return member;
}

TzqMethodHelper* TzqClassVariable::AddMethod(const QString& syntax, const TzqCallMethodNewEvent& handler) {
  auto* m = kbo::Create<TzqMethodHelper>(syntax, Script);
  m->OnCallNew = handler;
  return AddMember(m);
}

TzqMethodHelper* TzqClassVariable::AddMethod(const QString& syntax, const TzqCallMethodEvent& handler) {
  auto* m = kbo::Create<TzqMethodHelper>(syntax, Script);
  m->OnCall = handler;
  return AddMember(m);
}

namespace {

// "constructor Create(AOwner: TComponent)" -> "function Create(AOwner: TComponent): Constructor"
QString ConstructorDeclaration(const QString& syntax) {
  // Everything up to the first blank is replaced: in "constructor Create" the blank is at 11, so
  // mid(12) leaves "Create" and the result is "function Create: Constructor".
  return QStringLiteral("function ") + syntax.mid(syntax.indexOf(u' ') + 1) + QStringLiteral(": Constructor");
}

}  // namespace

TzqMethodHelper* TzqClassVariable::AddConstructor(const QString& syntax,
                                                  const TzqCallMethodNewEvent& handler) {
  return AddMethod(ConstructorDeclaration(syntax), handler);
}

TzqMethodHelper* TzqClassVariable::AddConstructor(const QString& syntax, const TzqCallMethodEvent& handler) {
  return AddMethod(ConstructorDeclaration(syntax), handler);
}

TzqPropertyHelper* TzqClassVariable::NewProperty(const QString& name, const QString& typeName,
                                                 bool readOnly) {
  auto* p = kbo::Create<TzqPropertyHelper>(name, zqStrToVarType(typeName, Script), typeName);
  p->ClassRef = ClassRef;
  p->IsReadOnly = readOnly;
  FMembers.Add(p);
  return p;
}

TzqPropertyHelper* TzqClassVariable::AddProperty(const QString& name, const QString& typeName,
                                                 const TzqGetValueEvent& reader,
                                                 const TzqSetValueEvent& writer) {
  // An empty writer makes the property read-only, which is what leaving out the last argument
  // does.
  TzqPropertyHelper* p = NewProperty(name, typeName, !writer);
  p->OnGetValue = reader;
  p->OnSetValue = writer;
  return p;
}

TzqPropertyHelper* TzqClassVariable::AddProperty(const QString& name, const QString& typeName,
                                                 const TzqGetValueNewEvent& reader,
                                                 const TzqSetValueNewEvent& writer) {
  TzqPropertyHelper* p = NewProperty(name, typeName, !writer);
  p->OnGetValueNew = reader;
  p->OnSetValueNew = writer;
  return p;
}

// Builds a function declaration for the method parser. "Cells" with the index types "Integer,
// Integer" and the type "String" gives "function Cells(p0: Integer; p1: Integer): String";
// skipping empty parts lets a comma followed by a blank count as one separator.
QString TzqClassVariable::IndexDeclaration(const QString& name, const QString& indexTypes,
                                           const QString& typeName) {
  QString types = indexTypes;
  types.replace(u',', u' ');
  QStringList params;
  for (const QString& t : types.split(u' ', Qt::SkipEmptyParts))
    params << QStringLiteral("p%1: %2").arg(params.size()).arg(t);
  return QStringLiteral("function %1(%2): %3").arg(name, params.join(QStringLiteral("; ")), typeName);
}

void TzqClassVariable::AddComponent(TComponent* component) {
  FMembers.Add(kbo::Create<TzqComponentHelper>(component));
}

void TzqClassVariable::AddPublishedProperties(const kbo::ClassInfo& cls) {
  std::vector<const kbo::PropInfo*> props;
  // Properties of the kind Method are events, which need an adapter and are registered through
  // AddEvent instead.
  for (const kbo::PropPtr& p : cls.Properties())
    if (p->Kind != kbo::TypeKind::Method) props.push_back(p.get());
  // The stable sort keeps names that differ only in case in the order reflection lists them.
  std::stable_sort(props.begin(), props.end(), [](const kbo::PropInfo* a, const kbo::PropInfo* b) {
    return a->Name.compare(b->Name, Qt::CaseInsensitive) < 0;
  });
  for (const kbo::PropInfo* p : props) {
    const TzqTypeDesc type = PublishedType(*p);
    auto* helper = kbo::Create<TzqPropertyHelper>(p->Name, type.Typ, type.TypeName);
    helper->ClassRef = ClassRef;
    helper->IsPublished = true;
    FMembers.Add(helper);
  }
}

// Within one registration the earliest member wins, so a published property comes before a later
// member of the same name. A derived class's member hides its ancestors' members, as the walk goes
// upwards only after a miss.
TzqCustomHelper* TzqClassVariable::Find(const QString& name) const {
  // A chain of ancestors ends at the first registration seen twice.
  std::vector<const TzqClassVariable*> seen;
  for (const TzqClassVariable* c = this; c && std::find(seen.begin(), seen.end(), c) == seen.end();
       c = c->Script ? c->Script->FindClass(c->Ancestor) : nullptr) {
    // Recording each registration visited ends the loop if ancestor names lead back to one already
    // searched.
    seen.push_back(c);
    for (int i = 0; i < c->MemberCount(); ++i)
      if (kbo::AsciiSameText(c->Members(i)->Name, name)) return c->Members(i);
  }
  return nullptr;
}

Variant TzqClassVariable::GetValue() {
  // This must stay a reference: the exchange below clears the parameter itself, so the next
  // evaluation without an operand does not return the previous cast's object.
  Variant& operand = Params(0)->Value;  // the cast's operand, read once
  if (operand.IsNull()) return zqPendingInstance(*ClassRef);
  return std::exchange(operand, Null());
}

// ---- the script's part ----

TzqClassVariable* TzqScript::AddClass(const kbo::ClassInfo& classRef, const QString& ancestor) {
  // Any item of that name blocks the registration, not just a class, so callers must be ready for
  // null.
  if (Find(classRef.Name())) return nullptr;
  auto* registration = kbo::Create<TzqClassVariable>(classRef, ancestor);
  registration->Script = this;
  // The default member is copied once, so the ancestor must be registered with its default
  // property before the derived class. The helper stays owned by the ancestor's registration.
  if (const TzqClassVariable* base = FindClass(ancestor)) registration->DefaultMember = base->DefaultMember;
  AddItem(registration->Name, registration);
  return registration;
}

TzqClassVariable* TzqScript::FindClass(const QString& name) const {
  // An item of another kind under this name gives null.
  return kbo::As<TzqClassVariable>(Find(name));
}

namespace {

// Completes a script-level function, which keeps a null ClassRef because it does not pass through
// AddMember. An empty description falls back to the function's name.
TzqMethodHelper* Registered(TzqMethodHelper* m, const QString& category, const QString& description) {
  m->Category = category;
  m->Description = description.isEmpty() ? m->Name : description;
  return m;
}

}  // namespace

void TzqScript::AddMethod(const QString& syntax, const TzqCallMethodNewEvent& handler,
                          const QString& category, const QString& description) {
  auto* m = Registered(kbo::Create<TzqMethodHelper>(syntax, this), category, description);
  m->OnCallNew = handler;
  AddItem(m->Name, m);
}

void TzqScript::AddMethodWithArgs(const QString& syntax, const TzqCallMethodEvent& handler,
                                  const QString& category, const QString& description) {
  auto* m = Registered(kbo::Create<TzqMethodHelper>(syntax, this), category, description);
  m->OnCall = handler;
  AddItem(m->Name, m);
}

void TzqScript::AddObject(const QString& name, TObject* obj) {
  // A null object is still registered, under the type TObject, so that the name exists for
  // scripts.
  AddVariable(name, obj ? obj->ClassName() : QStringLiteral("TObject"), zqObjectToVariant(obj));
}

namespace {

// The registration's ancestor for a form-like class: the first of the
// platform's form, data-module and frame classes it derives from; empty
// for any other class.
QString FormAncestor(const kbo::ClassInfo& cls) {
  // A base class unknown to the class registry is skipped, so the platform need not have all
  // three.
  for (const char* name : {"TForm", "TDataModule", "TFrame"}) {
    const kbo::ClassInfo* base = kbo::GetClass(QLatin1String(name));
    if (base && cls.InheritsFrom(*base)) return base->Name();
  }
  return QString();
}

}  // namespace

// Registers the form's class if needed, then its components as members, then the form itself as an
// object. A class neither registered nor form-like ends the call before the object is added; a
// name clash in AddClass skips only the components.
void TzqScript::AddForm(TComponent* form) {
  if (!form) return;
  TzqClassVariable* registration = FindClass(form->ClassName());
  if (!registration) {
    const QString ancestor = FormAncestor(form->ClassType());
    if (ancestor.isEmpty()) return;
    registration = AddClass(form->ClassType(), ancestor);
  }
  // A name already taken by another kind of item leaves no registration.
  if (registration)
    for (int i = 0; i < form->ComponentCount(); ++i) registration->AddComponent(form->Components(i));
  AddObject(form->Name(), form);
}

// The order of the names matters: the second class must be the first or derive from it. With both
// registered, TComponent and TForm give true, TForm and TComponent false. A null script or an
// unregistered name gives false.
bool zqClassesCompatible(const QString& name1, const QString& name2, const TzqScript* script) {
  const TzqClassVariable* c1 = script ? script->FindClass(name1) : nullptr;
  const TzqClassVariable* c2 = script ? script->FindClass(name2) : nullptr;
  return c1 && c2 && c2->ClassRef->InheritsFrom(*c1->ClassRef);
}
