// Matching grammar elements against the source: terminals, groups, loops,
// rule references, and the recording of the first syntax error.
#include "platform/kernel/kboException.h"
#include "script/core/zq_ascii.h"
#include "script/core/zq_iconst.h"
#include "script/grammar/zq_grammarrules.h"
#include "script/translator/zq_iilparser.h"

namespace {

// Fixed texts: the grammars' error sections have no key for these.
constexpr char STooDeep[] = "Nesting too deep";
constexpr char SUnexpectedText[] = "Unexpected text";

using K = TzqElementKind;

bool IsTerminal(K kind) { return kind >= K::Char && kind <= K::KbString; }

// Counts one level of nesting for as long as a match runs.
class DepthScope {
 public:
  explicit DepthScope(int& depth) : FDepth(++depth) {}
  ~DepthScope() { --FDepth; }
  DepthScope(const DepthScope&) = delete;
  DepthScope& operator=(const DepthScope&) = delete;

 private:
  int& FDepth;
};

}  // namespace

bool TzqILParser::Match(const TzqGrammarElement& e) {
  if (FAborted) return false;
  const DepthScope depth(FDepth);
  if (FDepth > MaxDepth) {
    Abort(STooDeep);
    return false;
  }
  switch (e.Kind) {
    case K::Switch:
    case K::OptionalSwitch:
      return MatchSwitch(e);
    case K::Loop:
    case K::OptionalLoop:
      return MatchLoop(e);
    case K::Optional:
      return MatchOptional(e);
    default:
      break;
  }
  const int start = FLexer.Position();
  const size_t count = FOutput.Count();
  QByteArray token;
  if (!MatchOwn(e, token)) {
    RecordError(e, start);
    FLexer.SetPosition(start);
    return false;
  }
  const bool isRule = e.Kind == K::Rule;
  if (!isRule) Wrap(e, true, start, count);
  if (e.HasAdd) FOutput.AddMarker(e.Add, e.AddText.isEmpty() ? token : e.AddText, FLexer.Position());
  const bool result = MatchChildren(e);
  if (!result) FLexer.SetPosition(start);
  if (isRule) Wrap(e, result, start, count);
  return result;
}

bool TzqILParser::MatchOwn(const TzqGrammarElement& e, QByteArray& token) {
  switch (e.Kind) {
    case K::Rule:
    case K::Sequence:
      return true;
    case K::Eol:
      return FLexer.GetEOL();
    case K::Reference:
      if (!e.Rule) throw Exception(zqScriptMessages().SInvalidLanguage);
      return Match(*e.Rule);
    default:
      break;
  }
  Q_ASSERT(IsTerminal(e.Kind));
  token = ReadTerminal(e);
  return !token.isEmpty() &&
         (e.Text.isEmpty() || (FLexer.CaseSensitive ? token == e.Text : zqAsciiSameText(token, e.Text)));
}

QByteArray TzqILParser::ReadTerminal(const TzqGrammarElement& e) {
  switch (e.Kind) {
    case K::Char:
      if (e.SkipBlanks) FLexer.SkipSpaces();
      return FLexer.GetChar();
    case K::Keyword:
      return FLexer.GetWord();
    case K::Ident:
      return FLexer.GetIdent();
    case K::Number:
      return FLexer.GetNumber();
    case K::String:
      return FLexer.GetString();
    default: {
      QByteArray token = FLexer.GetBracketText();
      AddReportValue(token);
      return token;
    }
  }
}

bool TzqILParser::MatchChildren(const TzqGrammarElement& e) {
  for (const TzqGrammarElement* child : e.Children)
    if (!Match(*child)) return false;
  return true;
}

bool TzqILParser::MatchSwitch(const TzqGrammarElement& e) {
  const int start = FLexer.Position();
  for (const TzqGrammarElement* child : e.Children) {
    FLexer.SetPosition(start);  // every alternative starts at the same place
    if (Match(*child)) return true;
  }
  FLexer.SetPosition(start);
  if (e.Kind == K::OptionalSwitch) return true;
  RecordError(e, start);
  FLexer.SetPosition(start);
  return false;
}

// The position returns at the first failure, but an error recorded on the
// way stays.
bool TzqILParser::MatchOptional(const TzqGrammarElement& e) {
  const int start = FLexer.Position();
  if (!MatchChildren(e)) FLexer.SetPosition(start);
  return true;
}

bool TzqILParser::MatchLoop(const TzqGrammarElement& e) {
  const int start = FLexer.Position();
  int count = 0;
  bool result;
  int end;
  for (;;) {
    ++count;
    const int repetitionStart = FLexer.Position();
    const size_t lines = FOutput.Count();
    result = MatchChildren(e);
    if (!result) {
      // A repetition that fails leaves nothing: were it to keep what it
      // read, "a + b +" would lose its dangling operator without an error.
      // A trailing separator stays read.
      FLexer.SetPosition(repetitionStart);
      FOutput.Truncate(lines);
      end = repetitionStart;
      break;
    }
    end = FLexer.Position();
    if (!e.Text.isEmpty()) {
      FLexer.SkipSpaces();
      if (FLexer.GetChar() != e.Text) {
        FLexer.SetPosition(end);
        break;
      }
    }
    if (FLexer.Position() == repetitionStart) break;
  }
  if (count > 1) {
    if ((e.ClearsErrors || FError.Terminating) && !FError.Fatal) FError.Message.clear();
    FLexer.SetPosition(end);
    result = true;
  }
  if (e.Kind == K::Loop) return result;
  if (!result) FLexer.SetPosition(start);
  return true;
}

void TzqILParser::RecordError(const TzqGrammarElement& e, int start) {
  if (e.Error.isEmpty() || !FError.Message.isEmpty()) return;
  FLexer.SetPosition(start);
  RecordErrorHere(e.Error);
  FError.Terminating = e.Term;
}

void TzqILParser::RecordErrorHere(const QByteArray& message) {
  FLexer.SkipSpaces();
  FError = RecordedError{message, FLexer.PositionText(), QString(), false, false};
}

void TzqILParser::Abort(const QByteArray& message) {
  if (FError.Message.isEmpty()) RecordErrorHere(message);
  FError.Fatal = true;
  FAborted = true;
}

bool TzqILParser::MatchRest(bool matched) {
  if (!FGrammar.WholeSource() || !FError.Message.isEmpty()) return matched;
  while (FLexer.GetEOL()) {
  }
  if (FLexer.Position() > FLexer.Size()) {
    // Only blanks and comments: an empty program, even where the start rule
    // wants more than nothing.
    if (!matched) FOutput.Clear();
    return true;
  }
  const QByteArray message = FGrammar.ErrorText("err3");
  RecordErrorHere(message.isEmpty() ? QByteArray(SUnexpectedText) : message);
  return matched;
}

// The element written since Count becomes the content of a node named by
// E's "node" at E's start after blanks; "expr" also notes where it ended.
// A failing node takes back everything it wrote.
void TzqILParser::Wrap(const TzqGrammarElement& e, bool ok, int start, size_t count) {
  if (e.Node.isEmpty()) return;
  if (!ok) {
    FOutput.Truncate(count);
  } else if (e.Node == "uses") {
    IncludeUnits(count);
  } else {
    const int end = FLexer.Position();
    FLexer.SetPosition(start);
    FLexer.SkipSpaces();
    const int pos = FLexer.Position();
    FLexer.SetPosition(end);
    FOutput.Wrap(e.Node, count, pos, e.Node == "expr" ? end : 0);
  }
}

// The bracketed text as a call of the report's Get: Get('token'), every
// part at the position after the token.
void TzqILParser::AddReportValue(const QByteArray& token) {
  const int pos = FLexer.Position();
  const size_t designator = FOutput.Count();
  FOutput.AddMarker("node", "Get", pos);
  const size_t expression = FOutput.Count();
  FOutput.AddMarker("string", '\'' + token + '\'', pos);
  FOutput.Wrap("expr", expression, pos);
  FOutput.Wrap("dsgn", designator, pos);
}
