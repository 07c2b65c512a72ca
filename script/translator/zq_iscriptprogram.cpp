// The script's operations that go through a translator.
#include "script/core/zq_iinterpreter.h"
#include "script/translator/zq_iilparser.h"
#include "script/xml/zq_xml.h"

bool TzqScript::SaveIntermediateProgram(TStream& stream) {
  ErrorMsg.clear();
  ErrorUnit.clear();
  TzqILParser parser(this);
  parser.LoadGrammar(FSyntaxType);
  if (parser.TranslateSource(FLines->Text().toUtf8())) parser.ILDocument()->SaveToStream(stream);
  if (!ErrorMsg.isEmpty()) return false;
  ErrorPos.clear();
  return true;
}
