// The rules of a grammar in the form the translator walks: every element of
// the grammar's tree read once, with its kind, its attributes lower-cased as
// the matching wants them, its error message looked up and its rule
// reference resolved. The tree itself is never changed.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <deque>
#include <vector>

class TzqXMLItem;

// The child of that name (without case), null when none. Unlike FindItem it
// adds nothing, so looking at a grammar never changes it.
const TzqXMLItem* zqGrammarChild(const TzqXMLItem* item, const QByteArray& name);

enum class TzqElementKind : uint8_t {
  Rule,  // a root child: matches nothing itself, only its children
  Char,
  Keyword,
  Ident,
  Number,
  String,
  KbString,
  Eol,
  Sequence,
  Switch,
  OptionalSwitch,
  Loop,
  OptionalLoop,
  Optional,
  Reference  // any other name: the rule of that name
};

struct TzqGrammarElement {
  TzqElementKind Kind = TzqElementKind::Rule;
  bool SkipBlanks = true;     // a char skips blanks unless skip is "0"
  bool ClearsErrors = false;  // a loop with skip "1"
  bool Term = false;
  bool HasAdd = false;
  QByteArray Name;  // as the grammar writes it
  QByteArray Text;  // lower-cased: the wanted token or a loop's separator
  QByteArray Node;  // lower-cased
  QByteArray Add;
  QByteArray AddText;
  QByteArray Error;  // the message of the err key; empty when none
  // A reference's rule; null when the grammar has no rule of that name.
  const TzqGrammarElement* Rule = nullptr;
  std::vector<const TzqGrammarElement*> Children;
};

class TzqGrammarRules {
 public:
  explicit TzqGrammarRules(const TzqXMLItem* root);
  TzqGrammarRules(const TzqGrammarRules&) = delete;
  TzqGrammarRules& operator=(const TzqGrammarRules&) = delete;

  // The rule "program"; a grammar without one has an empty start rule.
  const TzqGrammarElement& Start() const { return *FStart; }

 private:
  TzqGrammarElement* Compile(const TzqXMLItem* item, bool isRule, const TzqXMLItem* errors);
  void Resolve(const TzqXMLItem* root);

  std::deque<TzqGrammarElement> FElements;                               // stable addresses
  std::vector<std::pair<const TzqXMLItem*, TzqGrammarElement*>> FRules;  // root children in order
  const TzqGrammarElement* FStart = nullptr;
};
