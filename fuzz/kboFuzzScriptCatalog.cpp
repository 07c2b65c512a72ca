#include "fuzz/kboFuzzScriptCatalog.h"

#include <algorithm>

#include "model/kernel/kboComponent.h"
#include "model/report/kboReport.h"
#include "platform/kernel/kboReflection.h"
#include "script/core/zq_iclasses.h"
#include "script/core/zq_iinterpreter.h"
#include "script/events/zq_ieventadapters.h"

namespace kbofuzz {
namespace {

TScriptType TypeOf(const TzqCustomVariable& item) { return {item.Typ, item.TypeName}; }

}  // namespace

const TScriptCatalog& TScriptCatalog::Get() {
  static const TScriptCatalog catalog;
  return catalog;
}

TScriptCatalog::TScriptCatalog() {
  // A report's script holds every library module once it is prepared.
  const kbo::Owned<TkboReport> report = kbo::MakeOwned<TkboReport>(nullptr);
  report->SetScriptLanguage(QStringLiteral("PascalScript"));
  report->GetScriptText()->SetText(QStringLiteral("begin\nend."));
  report->PrepareScript();
  const TzqScript* script = report->Script();

  // The enumerations: a type item, then its values as read-only items of
  // that type; a set's values start at 1.
  for (const TzqScript* s = script; s; s = s->Parent())
    for (int i = 0; i < s->Count(); ++i) {
      const auto* item = kbo::As<TzqCustomVariable>(s->Items(i));
      if (!item || item->Typ != fvtEnum || !item->IsReadOnly || item->Name == item->TypeName) continue;
      const QString type = item->TypeName.toUpper();
      FEnums[type] << item->Name;
      FSets.insert(type, FSets.value(type, true) && item->Value.AsInteger() != 0);
    }

  const TScriptType noType;
  for (const TzqScript* s = script; s; s = s->Parent())
    for (int i = 0; i < s->Count(); ++i) {
      const auto* registered = kbo::As<TzqClassVariable>(s->Items(i));
      if (!registered || FClasses.contains(registered->Name.toUpper())) continue;
      TScriptClass& c = FClasses[registered->Name.toUpper()];
      c.Name = registered->Name;
      c.Class = registered->ClassRef;
      // The ancestors' members follow; a chain ends at a class seen twice.
      std::vector<const TzqClassVariable*> seen;
      for (const TzqClassVariable* r = registered; r && std::find(seen.begin(), seen.end(), r) == seen.end();
           r = script->FindClass(r->Ancestor)) {
        const int level = int(seen.size());
        seen.push_back(r);
        for (int m = 0; m < r->MemberCount(); ++m) {
          const TzqCustomHelper* helper = r->Members(m);
          TScriptMember member;
          member.Level = level;
          member.Name = helper->Name;
          member.Type = TypeOf(*helper);
          if (const auto* p = kbo::As<const TzqPropertyHelper>(helper)) {
            const kbo::PropInfo* published = p->IsPublished ? p->ClassRef->FindProperty(p->Name) : nullptr;
            member.Writable = published ? published->IsWritable() : !p->IsReadOnly;
            // A published enumeration the script has no type for takes its
            // ordinals.
            if (published && published->Enum && !FEnums.contains(member.Type.Name.toUpper()))
              member.Type = {fvtInt, QStringLiteral("Integer")};
          } else if (const auto* method = kbo::As<const TzqMethodHelper>(helper)) {
            member.Kind = TScriptMember::Method;
            member.Indexed = method->IsIndexProperty;
            member.Writable = method->IsIndexProperty && !method->IsReadOnly;
            for (int a = 0; a < method->Count(); ++a) {
              member.Params.push_back(TypeOf(*method->Params(a)));
              member.VarParams = member.VarParams || method->Params(a)->IsVarParam;
            }
            // "Create" is a constructor, written where an object is made.
            if (member.Type.Typ == fvtConstructor) continue;
          } else if (const auto* event = kbo::As<const TzqEventHelper>(helper)) {
            member.Kind = TScriptMember::Event;
            member.Type = noType;
            member.NotifyEvent = event->EventClass == &zqMakeEvent<TzqNotifyEvent>;
          } else {
            continue;
          }
          c.Members.push_back(member);
        }
      }
    }
  // A part: a member that reads an object of a registered class which no
  // owner holds (a component is reached by its name instead).
  for (TScriptClass& c : FClasses)
    for (TScriptMember& m : c.Members) {
      const TScriptClass* type = m.Type.Typ == fvtClass ? Find(m.Type.Name) : nullptr;
      m.Part = type && type->Class && !type->Class->InheritsFrom(TComponent::StaticClassInfo()) &&
               (m.Kind == TScriptMember::Property || (m.Indexed && m.Params.size() == 1));
    }
}

const TScriptClass* TScriptCatalog::Find(const QString& className) const {
  const auto it = FClasses.constFind(className.toUpper());
  return it == FClasses.constEnd() ? nullptr : &*it;
}

QStringList TScriptCatalog::Makeable(const kbo::ClassInfo& base) const {
  QStringList names;
  for (const TScriptClass& c : FClasses)
    if (c.Class && !c.Class->IsAbstract() && c.Class->InheritsFrom(base)) names << c.Name;
  names.sort();
  return names;
}

}  // namespace kbofuzz
