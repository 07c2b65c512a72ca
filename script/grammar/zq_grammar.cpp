#include "script/grammar/zq_grammar.h"

#include "platform/io/kboStreams.h"
#include "platform/kernel/kboClasses.h"
#include "script/lexer/zq_iparser.h"
#include "script/tools/zq_itools.h"
#include "script/xml/zq_xml.h"

namespace {

// The child of that name (without case), null when none. Unlike FindItem it
// adds nothing, so looking at a grammar never changes it.
TzqXMLItem* Child(const TzqXMLItem* item, const QByteArray& name) {
  const int index = item ? item->Find(name) : -1;
  return index >= 0 ? item->Items(index) : nullptr;
}

}  // namespace

TzqGrammar::TzqGrammar() : FGrammarDoc(kbo::Create<TzqXMLDocument>()) {}

TzqGrammar::~TzqGrammar() { TObject::Free(FGrammarDoc); }

TzqXMLItem* TzqGrammar::Root() const { return FGrammarDoc->Root(); }

void TzqGrammar::LoadGrammar(const QString& name, TzqParser& lexer, bool nationalLetters) {
  TMemoryStream text(zqGetLanguage(name));
  lexer.Clear();
  // Clear leaves these two alone, and a language directive may load a second
  // grammar after the first: each grammar starts from the defaults, so that
  // nothing of the first (C++Script's case) leaks into the second.
  lexer.CaseSensitive = false;
  lexer.CommentLine2.clear();
  FDeclarationsRequired = true;
  FLanguageName = name;
  FGrammarDoc->LoadFromStream(text);

  const TzqXMLItem* parser = Child(Root(), "parser");
  if (const TzqXMLItem* keywords = Child(parser, "keywords"))
    for (int i = 0; i < keywords->Count(); ++i)
      lexer.Keywords.Add(QString::fromUtf8(keywords->Items(i)->Name()));
  for (int i = 0; parser && i < parser->Count(); ++i) {
    const TzqXMLItem* setting = parser->Items(i);
    ApplySetting(setting->Name().toLower(), setting->Prop("text"), lexer);
  }
  if (nationalLetters) lexer.IncludeNationalLetters();
}

// Settings with a fixed value ("1" or "0") keep the default for any other value.
void TzqGrammar::ApplySetting(const QByteArray& name, const QByteArray& value, TzqParser& lexer) {
  if (name == "identchars")
    lexer.SetIdentifierCharset(value);
  else if (name == "commentline1")
    lexer.CommentLine1 = value;
  else if (name == "commentline2")
    lexer.CommentLine2 = value;
  else if (name == "commentblock1")
    lexer.SetCommentBlock1(value);
  else if (name == "commentblock2")
    lexer.SetCommentBlock2(value);
  else if (name == "stringquotes")
    lexer.StringQuotes = value;
  else if (name == "hexsequence")
    lexer.HexSequence = value;
  else if (name == "skipchar")
    lexer.SkipChar = value;
  else if (name == "specstrchar" && value == "1")
    lexer.SpecStrChar = true;
  else if (name == "casesensitive" && value == "1")
    lexer.CaseSensitive = true;
  else if (name == "skipeol" && value == "0")
    lexer.SkipEOL = false;
  else if (name == "declarevars" && value == "0")
    FDeclarationsRequired = false;
}

TzqXMLItem* TzqGrammar::FindRule(const QByteArray& name) const { return Child(Root(), name); }

QByteArray TzqGrammar::ErrorText(const QByteArray& key) const {
  const TzqXMLItem* error = Child(Child(Child(Root(), "parser"), "errors"), key);
  return error ? error->Prop("text") : QByteArray();
}
