// The output of a translation: a list of finished elements that a node
// wraps into itself once the element that names it has matched.
#include "script/grammar/zq_grammarrules.h"
#include "script/translator/zq_iilparser.h"
#include "script/xml/zq_xml.h"

namespace {

QByteArray Attribute(const char* name, const QByteArray& value) {
  return QByteArray(name) + "=\"" + zqEscapeValue(value) + '"';
}

TzqXMLItem* NewItem(const QByteArray& name, const QByteArray& text) {
  auto* item = kbo::Create<TzqXMLItem>();
  item->SetName(name);
  item->SetText(text);
  return item;
}

}  // namespace

// The element written since Count becomes the content of a node named by
// E's "node" at E's start after blanks; "expr" also notes where it ended.
// A failing node takes back everything it wrote.
void TzqILParser::Wrap(const TzqGrammarElement& e, bool ok, int start, size_t count) {
  if (e.Node == "uses") {
    if (ok)
      IncludeUnits(count);
    else
      Truncate(count);
    return;
  }
  if (e.Node.isEmpty()) return;
  if (!ok) {
    Truncate(count);
    return;
  }
  const int end = FLexer.Position();
  FLexer.SetPosition(start);
  FLexer.SkipSpaces();
  QByteArray text = Attribute("pos", FLexer.PositionText());
  FLexer.SetPosition(end);
  if (e.Node == "expr") text += ' ' + Attribute("pos1", FLexer.PositionText());
  TzqXMLItem* node = NewItem(e.Node, text);
  MoveOutputTo(node, count);
  FOutput.push_back(node);
}

void TzqILParser::AddMarker(const QByteArray& name, const QByteArray& text, const QByteArray& pos) {
  FOutput.push_back(NewItem(name, Attribute("text", text) + ' ' + Attribute("pos", pos)));
}

// Get('token') as a designator, all at the position after the token.
void TzqILParser::AddReportValue(const QByteArray& token, const QByteArray& pos) {
  const QByteArray at = Attribute("pos", pos);
  TzqXMLItem* designator = NewItem("dsgn", at);
  designator->AddItem(NewItem("node", Attribute("text", "Get") + ' ' + at));
  TzqXMLItem* expression = NewItem("expr", at);
  expression->AddItem(NewItem("string", Attribute("text", '\'' + token + '\'') + ' ' + at));
  designator->AddItem(expression);
  FOutput.push_back(designator);
}

void TzqILParser::Truncate(size_t count) {
  while (FOutput.size() > count) {
    TObject::Free(FOutput.back());
    FOutput.pop_back();
  }
}

void TzqILParser::MoveOutputTo(TzqXMLItem* parent, size_t from) {
  for (size_t i = from; i < FOutput.size(); ++i) parent->AddItem(FOutput[i]);
  FOutput.resize(from);
}
