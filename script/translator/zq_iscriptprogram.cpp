// The script's operations that go through a translator.
#include "script/core/zq_iinterpreter.h"
#include "script/translator/zq_iilparser.h"
#include "script/xml/zq_xml.h"

bool TzqScript::SaveIntermediateProgram(TStream& stream) {
  ErrorMsg.clear();
  ErrorUnit.clear();
  TzqILParser parser(this);
  parser.LoadGrammar(FSyntaxType);
  if (parser.TranslateSource(FLines->Text().toUtf8())) {
    // A stored program is built without its grammar: it keeps the
    // language's rule for undeclared names itself.
    TzqXMLItem* program = parser.ILDocument()->Root();
    program->SetProp("declarevars", parser.DeclarationsRequired() ? "1" : "0");
    parser.ILDocument()->SaveToStream(stream);
  }
  if (!ErrorMsg.isEmpty()) return false;
  ErrorPos.clear();
  return true;
}
