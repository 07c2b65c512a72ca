/*
 * Keeps elements in a store that only grows until Clear, with the current top level as a stack of
 * indexes into it. Adding pushes an index, wrapping moves the indexes above a remembered count
 * into a run of children and pushes their parent, and truncating drops indexes. BuildInto then
 * walks only what the stack still reaches.
 */
#include "script/translator/zq_iloutput.h"

#include "script/lexer/zq_iparser.h"
#include "script/xml/zq_xml.h"

namespace {

void AppendAttribute(QByteArray& text, const char* name, const QByteArray& value) {
  if (!text.isEmpty()) text += ' ';
  text += name;
  text += "=\"";
  text += zqEscapeValue(value);
  text += '"';
}

void AppendPosition(QByteArray& text, const char* name, const TzqParser& lexer, int pos) {
  AppendAttribute(text, name, lexer.PositionText(pos));
}

}  // namespace

TzqILOutput::~TzqILOutput() { Clear(); }

void TzqILOutput::AddMarker(const QByteArray& name, const QByteArray& text, int pos) {
  FTop.push_back(int(FElements.size()));
  FElements.push_back(Element{Kind::Marker, name, text, pos, 0, 0, 0, nullptr});
}

// Count must not exceed the present top. With FTop {0, 1, 2}, three elements and Count 1,
// FChildren gains 1 and 2, and FTop becomes {0, 3}.
void TzqILOutput::Wrap(const QByteArray& name, size_t count, int pos, int end) {
  const int first = int(FChildren.size());
  FChildren.insert(FChildren.end(), FTop.begin() + qsizetype(count), FTop.end());
  FTop.resize(count);
  FTop.push_back(int(FElements.size()));
  FElements.push_back(
      Element{Kind::Wrapper, name, QByteArray(), pos, end, first, int(FChildren.size()) - first, nullptr});
}

void TzqILOutput::AddUnit(const QByteArray& unit, const TzqXMLItem* program) {
  TzqXMLItem* copy = nullptr;
  if (program) {
    // The copy outlives the caller's program, and FPrograms owns it even if the element is
    // truncated.
    copy = FPrograms.emplace_back(kbo::Create<TzqXMLItem>());
    copy->Assign(program);
  }
  FTop.push_back(int(FElements.size()));
  FElements.push_back(Element{Kind::Unit, "uses", unit, 0, 0, 0, 0, copy});
}

void TzqILOutput::Truncate(size_t count) {
  // Shrinks only: a larger count would otherwise pad FTop with zeros, each naming element 0.
  if (FTop.size() > count) FTop.resize(count);
}

void TzqILOutput::Clear() {
  FTop.clear();
  FElements.clear();
  FChildren.clear();
  for (TzqXMLItem* program : FPrograms) TObject::Free(program);
  FPrograms.clear();
}

std::vector<QByteArray> TzqILOutput::MarkerTextsFrom(size_t count) const {
  std::vector<QByteArray> texts;
  // The test precedes the decrement, so the unsigned index cannot wrap below zero.
  for (size_t i = FTop.size(); i-- > count;) {
    const Element& e = FElements[size_t(FTop[i])];
    if (e.Type == Kind::Marker) texts.push_back(e.Text);
  }
  return texts;
}

void TzqILOutput::BuildInto(TzqXMLItem* parent, const TzqParser& lexer) const {
  for (const int index : FTop) Build(FElements[size_t(index)], parent, lexer);
}

void TzqILOutput::Build(const Element& e, TzqXMLItem* parent, const TzqParser& lexer) const {
  TzqXMLItem* item = parent->Add();
  item->SetName(e.Name);
  QByteArray text;
  text.reserve(64);
  switch (e.Type) {
    case Kind::Marker:
      AppendAttribute(text, "text", e.Text);
      AppendPosition(text, "pos", lexer, e.Pos);
      break;
    case Kind::Wrapper:
      AppendPosition(text, "pos", lexer, e.Pos);
      if (e.End) AppendPosition(text, "pos1", lexer, e.End);
      break;
    case Kind::Unit:
      AppendAttribute(text, "unit", e.Text);
      if (e.Program) item->Add()->Assign(e.Program);
      break;
  }
  item->SetText(text);
  // Recursion follows the run in source order; markers and units have ChildCount 0.
  for (int i = e.FirstChild; i < e.FirstChild + e.ChildCount; ++i)
    Build(FElements[size_t(FChildren[size_t(i)])], item, lexer);
}
