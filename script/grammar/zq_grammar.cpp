#include "script/grammar/zq_grammar.h"

#include <map>

#include "platform/io/kboStreams.h"
#include "platform/kernel/kboClasses.h"
#include "script/grammar/zq_grammarrules.h"
#include "script/lexer/zq_iparser.h"
#include "script/tools/zq_itools.h"
#include "script/xml/zq_xml.h"

// A registered grammar text, parsed once: the tree and its rules.
struct TzqParsedGrammar {
  explicit TzqParsedGrammar(const QByteArray& text) : Text(text), Doc(kbo::Create<TzqXMLDocument>()) {
    try {
      TMemoryStream stream(text);
      Doc->LoadFromStream(stream);
      Rules = std::make_unique<TzqGrammarRules>(Doc->Root());
    } catch (...) {
      TObject::Free(Doc);
      throw;
    }
  }
  ~TzqParsedGrammar() { TObject::Free(Doc); }
  TzqParsedGrammar(const TzqParsedGrammar&) = delete;
  TzqParsedGrammar& operator=(const TzqParsedGrammar&) = delete;

  QByteArray Text;
  TzqXMLDocument* Doc;
  std::unique_ptr<TzqGrammarRules> Rules;
};

namespace {

// The parsed grammar of a language, shared while its registered text stays
// the same. Keyed by the folded name, as the registry compares names.
std::shared_ptr<const TzqParsedGrammar> ParsedGrammar(const QString& name) {
  static std::map<QString, std::shared_ptr<const TzqParsedGrammar>> cache;
  const QByteArray text = zqGetLanguage(name);
  auto& entry = cache[name.toCaseFolded()];
  if (!entry || entry->Text != text) entry = std::make_shared<const TzqParsedGrammar>(text);
  return entry;
}

}  // namespace

TzqGrammar::TzqGrammar() = default;

TzqGrammar::~TzqGrammar() = default;

const TzqXMLItem* TzqGrammar::Root() const { return FGrammarDoc ? FGrammarDoc->Doc->Root() : nullptr; }

const TzqGrammarRules& TzqGrammar::Rules() const { return *FGrammarDoc->Rules; }

void TzqGrammar::LoadGrammar(const QString& name, TzqParser& lexer, bool nationalLetters) {
  FGrammarDoc = ParsedGrammar(name);
  lexer.Clear();
  // Clear leaves these two alone, and a language directive may load a second
  // grammar after the first: each grammar starts from the defaults, so that
  // nothing of the first (C++Script's case) leaks into the second.
  lexer.CaseSensitive = false;
  lexer.CommentLine2.clear();
  FDeclarationsRequired = true;
  FWholeSource = false;
  FLanguageName = name;

  const TzqXMLItem* parser = zqGrammarChild(Root(), "parser");
  if (const TzqXMLItem* keywords = zqGrammarChild(parser, "keywords"))
    for (int i = 0; i < keywords->Count(); ++i)
      lexer.Keywords.Add(QString::fromUtf8(keywords->Items(i)->Name()));
  for (int i = 0; parser && i < parser->Count(); ++i) {
    const TzqXMLItem* setting = parser->Items(i);
    ApplySetting(setting->Name().toLower(), setting->Prop("text"), lexer);
  }
  if (nationalLetters) lexer.IncludeNationalLetters();
}

bool zqApplyLexerText(const QByteArray& name, const QByteArray& value, TzqParser& lexer) {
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
  else
    return false;
  return true;
}

// Settings with a fixed value ("1" or "0") keep the default for any other value.
void TzqGrammar::ApplySetting(const QByteArray& name, const QByteArray& value, TzqParser& lexer) {
  if (zqApplyLexerText(name, value, lexer)) return;
  if (name == "skipchar")
    lexer.SkipChar = value;
  else if (name == "specstrchar" && value == "1")
    lexer.SpecStrChar = true;
  else if (name == "casesensitive" && value == "1")
    lexer.CaseSensitive = true;
  else if (name == "skipeol" && value == "0")
    lexer.SkipEOL = false;
  else if (name == "declarevars" && value == "0")
    FDeclarationsRequired = false;
  else if (name == "wholesource" && value == "1")
    FWholeSource = true;
}

const TzqXMLItem* TzqGrammar::FindRule(const QByteArray& name) const { return zqGrammarChild(Root(), name); }

QByteArray TzqGrammar::ErrorText(const QByteArray& key) const {
  const TzqXMLItem* error = zqGrammarChild(zqGrammarChild(zqGrammarChild(Root(), "parser"), "errors"), key);
  return error ? error->Prop("text") : QByteArray();
}
