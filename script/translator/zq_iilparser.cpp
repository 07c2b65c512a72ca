// The translator's frame: grammar selection, the language directive and the
// result of one translation.
#include "script/translator/zq_iilparser.h"

#include <algorithm>

#include "script/core/zq_ascii.h"
#include "script/core/zq_iinterpreter.h"
#include "script/grammar/zq_grammarrules.h"
#include "script/xml/zq_xml.h"

namespace {

// Blanks and control characters at both ends go.
QByteArray TrimControls(const QByteArray& s) {
  qsizetype from = 0, to = s.size();
  while (from < to && uchar(s[from]) <= ' ') ++from;
  while (to > from && uchar(s[to - 1]) <= ' ') --to;
  return s.mid(from, to - from);
}

}  // namespace

TzqILParser::TzqILParser(TzqScript* targetScript) : TzqILParser(targetScript, 0) {}

TzqILParser::TzqILParser(TzqScript* targetScript, int depth)
    : FILDoc(kbo::Create<TzqXMLDocument>()), FTargetScript(targetScript), FDepth(depth) {}

TzqILParser::~TzqILParser() { TObject::Free(FILDoc); }

void TzqILParser::LoadGrammar(const QString& languageName) {
  FGrammar.LoadGrammar(languageName, FLexer, FTargetScript->NationalLetters);
}

bool TzqILParser::TranslateSource(const QByteArray& source) {
  FOutput.Clear();
  FError = RecordedError();
  FAborted = false;
  FILDoc->Clear();
  if (!FGrammar.Root()) LoadGrammar(FTargetScript->SyntaxType());
  FLexer.SetText(source);

  // "#language Name" on the first line selects the grammar; anything else
  // there (a C++Script include) is translated as it stands.
  int resume = 1;
  if (FLexer.GetChar() == "#" && zqAsciiSameText(FLexer.GetIdent(), "language")) {
    const qsizetype from = FLexer.Position() - 1;
    const qsizetype lineFeed = source.indexOf('\n', from);
    const qsizetype end = lineFeed < 0 ? source.size() : lineFeed;
    LoadGrammar(QString::fromUtf8(TrimControls(source.mid(from, end - from))));
    // Just behind the line feed, so that line 2 keeps its first character.
    resume = int(std::min(end + 2, source.size() + 1));
  }
  FLexer.SetPosition(resume);

  const bool matched = MatchRest(Match(FGrammar.Rules().Start()));
  const bool result = matched && FError.Message.isEmpty();
  if (result) {
    TzqXMLItem* program = FILDoc->Root();
    program->SetName("program");
    FOutput.BuildInto(program, FLexer);
    const int types = FGrammar.Root()->Find("types");
    TzqXMLItem* copy = program->Add();
    if (types >= 0)
      copy->Assign(FGrammar.Root()->Items(types));
    else
      copy->SetName("types");
  }
  FOutput.Clear();
  FTargetScript->ErrorMsg = QString::fromUtf8(FError.Message);
  // A loop may have dropped the message: its position goes with it.
  FTargetScript->ErrorPos = FError.Message.isEmpty() ? QString() : QString::fromUtf8(FError.Position);
  FTargetScript->ErrorUnit = FError.Unit;
  return result;
}
