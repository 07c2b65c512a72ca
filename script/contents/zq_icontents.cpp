#include "script/contents/zq_icontents.h"

#include <QByteArrayList>
#include <map>

#include "script/core/zq_iclasses.h"
#include "script/core/zq_iinterpreter.h"
#include "script/xml/zq_xml.h"

namespace {

// One attribute as the item writer puts it into a start tag; the value
// escaped, so that a quote or "<" in a declaration or a constant's value
// cannot end the attribute or the tag.
QByteArray Attribute(const char* name, const QString& value) {
  return QByteArray(name) + "=\"" + zqEscapeValue(value.toUtf8()) + '"';
}

void AddLeaf(TzqXMLItem* parent, const QString& text) {
  TzqXMLItem* node = parent->Add();
  node->SetName("item");
  node->SetText(Attribute("text", text));
}

// The text of a member of a class registration.
QString MemberText(const TzqCustomHelper* member) {
  if (kbo::As<const TzqPropertyHelper>(member))
    return QStringLiteral("property ") + member->Name + QStringLiteral(": ") + member->FullTypeName();
  if (const auto* m = kbo::As<const TzqMethodHelper>(member))
    return m->IsIndexProperty ? QStringLiteral("index property") + m->Syntax.mid(m->Syntax.indexOf(u' '))
                              : m->Syntax;
  return QStringLiteral("event ") + member->Name;
}

void AddMembers(const TzqClassVariable& cls, TzqXMLItem* item) {
  for (int i = 0; i < cls.MemberCount(); ++i) AddLeaf(item, MemberText(cls.Members(i)));
}

// A variable's value as text; one that can't be read as text shows empty.
QString ValueText(TzqCustomVariable& variable) {
  try {
    return variable.GetValue().AsString();
  } catch (const Exception&) {
    return QString();
  }
}

}  // namespace

void zqGenerateXMLContents(TzqScript* script, TzqXMLItem* item, bool functionsOnly) {
  TzqXMLItem* functions = item->FindItem("Functions");
  TzqXMLItem* classes = item->FindItem("Classes");
  TzqXMLItem* types = item->FindItem("Types");
  TzqXMLItem* variables = item->FindItem("Variables");
  TzqXMLItem* constants = item->FindItem("Constants");
  // The value names of each type node, in the order met.
  std::map<TzqXMLItem*, QStringList> typeValues;

  for (int i = 0; i < script->Count(); ++i) {
    TObject* entry = script->Items(i);
    if (auto* method = kbo::As<TzqMethodHelper>(entry)) {
      TzqXMLItem* category = functions->FindItem(method->Category.toUtf8());
      category->SetText(Attribute("text", method->Category));
      TzqXMLItem* node = category->Add();
      node->SetName("item");
      node->SetText(Attribute("text", method->Syntax) + ' ' + Attribute("description", method->Description));
      continue;
    }
    if (functionsOnly) continue;
    if (auto* cls = kbo::As<TzqClassVariable>(entry)) {
      TzqXMLItem* node = classes->Add();
      node->SetName("item");
      node->SetText(Attribute("text", cls->Name + QStringLiteral(" = class(") + cls->Ancestor + u')'));
      AddMembers(*cls, node);
    } else if (auto* variable = kbo::As<TzqVariable>(entry)) {
      if (variable->Typ == fvtEnum) {
        // The variable named like its type stands for the type itself.
        QStringList& values = typeValues[types->FindItem(variable->TypeName.toUtf8())];
        if (variable->Name != variable->TypeName) values << variable->Name;
      } else {
        const QString text = variable->Name + QStringLiteral(": ") + variable->FullTypeName();
        if (variable->IsReadOnly)
          AddLeaf(constants, text + QStringLiteral(" = ") + ValueText(*variable));
        else
          AddLeaf(variables, text);
      }
    }
  }

  for (int i = 0; i < types->Count(); ++i) {
    TzqXMLItem* node = types->Items(i);
    if (node->Name() == "item") continue;
    const QString typeName = QString::fromUtf8(node->Name());
    node->SetName("item");
    node->SetText(Attribute("text", typeName + QStringLiteral(": (") + typeValues[node].join(u',') + u')'));
  }
}

void zqGenerateMembers(TzqScript* script, const kbo::ClassInfo& aClass, TzqXMLItem* item) {
  for (int i = 0; i < script->Count(); ++i)
    if (auto* cls = kbo::As<TzqClassVariable>(script->Items(i)))
      if (aClass.InheritsFrom(*cls->ClassRef)) AddMembers(*cls, item);
}
