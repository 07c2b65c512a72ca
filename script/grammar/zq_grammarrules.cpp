/*
 * Compiles the XML tree of a grammar into linked elements, so that walking the rules needs no more
 * lookups by name. Each child of the root becomes a rule, and a nested item whose name is no known
 * kind becomes a reference to one. References are resolved only after all rules are compiled,
 * since a rule may name a later one or itself. The root must not be null.
 */
#include "script/grammar/zq_grammarrules.h"

#include "script/xml/zq_xml.h"

namespace {

struct KindName {
  const char* Name;
  TzqElementKind Kind;
};

constexpr KindName Kinds[] = {
    {"char", TzqElementKind::Char},         {"keyword", TzqElementKind::Keyword},
    {"ident", TzqElementKind::Ident},       {"number", TzqElementKind::Number},
    {"string", TzqElementKind::String},     {"kbstring", TzqElementKind::KbString},
    {"eol", TzqElementKind::Eol},           {"sequence", TzqElementKind::Sequence},
    {"switch", TzqElementKind::Switch},     {"optionalswitch", TzqElementKind::OptionalSwitch},
    {"loop", TzqElementKind::Loop},         {"optionalloop", TzqElementKind::OptionalLoop},
    {"optional", TzqElementKind::Optional},
};

TzqElementKind KindOf(const QByteArray& lowerName) {
  for (const KindName& kind : Kinds)
    if (lowerName == kind.Name) return kind.Kind;
  return TzqElementKind::Reference;
}

}  // namespace

const TzqXMLItem* zqGrammarChild(const TzqXMLItem* item, const QByteArray& name) {
  const int index = item ? item->Find(name) : -1;
  return index >= 0 ? item->Items(index) : nullptr;
}

TzqGrammarRules::TzqGrammarRules(const TzqXMLItem* root) {
  const TzqXMLItem* errors = zqGrammarChild(zqGrammarChild(root, "parser"), "errors");
  // Rules keep the order of the root's items, so an index from root->Find also selects the entry
  // in FRules.
  for (int i = 0; i < root->Count(); ++i) FRules.emplace_back(root->Items(i), nullptr);
  for (auto& rule : FRules) rule.second = Compile(rule.first, true, errors);
  Resolve(root);
  const int start = root->Find("program");
  if (start >= 0) {
    FStart = FRules[size_t(start)].second;
  } else {
    FElements.emplace_back();  // an empty rule matches without reading
    FStart = &FElements.back();
  }
}

TzqGrammarElement* TzqGrammarRules::Compile(const TzqXMLItem* item, bool isRule, const TzqXMLItem* errors) {
  // This reference is held while the nested calls append to FElements, so the container must not
  // move its elements as it grows.
  TzqGrammarElement& e = FElements.emplace_back();
  e.Name = item->Name();
  e.Kind = isRule ? TzqElementKind::Rule : KindOf(item->Name().toLower());
  e.Text = item->Prop("text").toLower();
  e.Node = item->Prop("node").toLower();
  e.HasAdd = item->HasProp("add");
  e.Add = item->Prop("add");
  e.AddText = item->Prop("addtext");
  e.Term = item->Prop("term") == "1";
  const QByteArray skip = item->Prop("skip");
  // Without "skip" blanks are skipped and errors kept; "0" turns the skipping off, and "1" skips
  // and also clears errors.
  e.SkipBlanks = skip != "0";
  e.ClearsErrors = skip == "1";
  if (item->HasProp("err"))
    if (const TzqXMLItem* error = zqGrammarChild(errors, item->Prop("err"))) e.Error = error->Prop("text");
  for (int i = 0; i < item->Count(); ++i) e.Children.push_back(Compile(item->Items(i), false, errors));
  return &e;
}

void TzqGrammarRules::Resolve(const TzqXMLItem* root) {
  for (TzqGrammarElement& e : FElements) {
    if (e.Kind != TzqElementKind::Reference) continue;
    const int index = root->Find(e.Name);
    if (index >= 0) e.Rule = FRules[size_t(index)].second;
  }
}
