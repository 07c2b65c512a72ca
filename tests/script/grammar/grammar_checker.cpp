/*
 * Walks a grammar tree and gathers each breach of the format as a line of text, going on after a
 * problem instead of stopping at the first. CheckGrammar makes a Checker for one run, and its Run
 * goes through the tree in a fixed order: rule names, the parser and types sections, the rule
 * bodies, and last what can be reached from "program". The order matters, because the bodies are
 * checked against the rule names and error keys that the earlier steps collected. The tables Kinds
 * and Settings say what is allowed, so a change to the format mostly means a change to a table
 * row. Element, rule and setting names are lower-cased before they are compared.
 */
#include "tests/script/grammar/grammar_checker.h"

#include <QSet>

#include "script/xml/zq_xml.h"

namespace {

// The four ranges are the printable ASCII characters without the space, the digits and the
// letters. The underscore (95) falls into the third range, so it counts as punctuation here and as
// a word character in IsWord. Bytes from 128 on are refused whether char is signed or not.
bool IsPunctuation(char c) {
  return (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126);
}

QString S(const QByteArray& bytes) { return QString::fromUtf8(bytes); }

bool IsWord(const QByteArray& text) {
  // The empty text has to be refused first, since the next test reads text[0]. "x1" and "_" are
  // words, "1x" and "a b" are not.
  if (text.isEmpty() || (text[0] >= '0' && text[0] <= '9')) return false;
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'))
      return false;
  return true;
}

// The attribute names of an item's text ("a" and "b" of a="1" b="2"), lower-cased.
QSet<QByteArray> AttributeNames(const TzqXMLItem* item) {
  QSet<QByteArray> names;
  // HasProp and Prop can only ask for a name that is already known. To find unknown attributes the
  // raw text has to be scanned.
  const QByteArray& text = item->Text();
  qsizetype p = 0;
  while (p < text.size()) {
    while (p < text.size() && text[p] == ' ') ++p;
    // For node="x" err="err1" the first match is at 4, which gives "node"; the closing quote is at
    // 7, so the next round starts at 8, skips the space and reads "err". The search resumes behind
    // the closing quote, so an equals sign inside a value starts no new name.
    const qsizetype eq = text.indexOf("=\"", p);
    if (eq < 0) break;
    names.insert(text.mid(p, eq - p).toLower());
    const qsizetype close = text.indexOf('"', eq + 2);
    p = close < 0 ? text.size() : close + 1;
  }
  return names;
}

// What an element of a rule body may carry. A kind absent here names a rule.
enum Allows : unsigned { aNode = 1, aAdd = 2, aErr = 4, aText = 8, aSkip = 16 };

// One row of the format: the element's name, the Allows bits of the attributes it may carry, and
// whether it needs children.
struct Kind {
  const char* Name;
  unsigned Allowed;
  bool Group;  // matches through its children, so it needs some
};

// An attribute whose bit is not set is reported by CheckAttributes. A switch takes err alone, a
// loop takes text and skip (8 + 16 = 24), and an optional takes none of the five. A kind added
// here also becomes a name that no rule may have.
constexpr Kind Kinds[] = {
    {"keyword", aNode | aAdd | aErr | aText, false},
    {"ident", aNode | aAdd | aErr | aText, false},
    {"number", aNode | aAdd | aErr, false},
    {"string", aNode | aAdd | aErr, false},
    {"char", aNode | aAdd | aErr | aText | aSkip, false},
    {"kbstring", aNode | aAdd | aErr, false},
    {"eol", aNode | aAdd | aErr, false},
    {"sequence", aNode | aAdd, true},
    {"switch", aErr, true},
    {"optionalswitch", 0, true},
    {"loop", aText | aSkip, true},
    {"optionalloop", aText | aSkip, true},
    {"optional", 0, true},
};

// Expects a lower-cased name. Null is no failure: it tells the caller that the element has to be a
// reference to a rule.
const Kind* FindKind(const QByteArray& name) {
  for (const Kind& kind : Kinds)
    if (name == kind.Name) return &kind;
  return nullptr;
}

// Parser settings and the values they take; an empty list takes any text.
struct Setting {
  const char* Name;
  QByteArray Fixed;
};

// The entries with "0" or "1" are switches that act on that one value only. With any other text
// the lexer would keep its default without a word, so CheckSetting reports it.
const Setting Settings[] = {
    {"commentline1", {}}, {"commentline2", {}}, {"commentblock1", {}},  {"commentblock2", {}},
    {"stringquotes", {}}, {"hexsequence", {}},  {"specstrchar", "1"},   {"declarevars", "0"},
    {"skipeol", "0"},     {"skipchar", {}},     {"casesensitive", "1"}, {"identchars", {}},
    {"wholesource", "1"},
};

// The root children that are sections, not rules.
const QSet<QByteArray> Sections = {"parser", "types"};

// Good for one run only: the sets and the problem list fill up as Run proceeds and are not
// cleared.
class Checker {
 public:
  explicit Checker(const TzqXMLItem* root) : FRoot(root) {}

  QStringList Run() {
    // All names are collected before any body is looked at, so a rule may refer to one that is
    // defined further down.
    for (int i = 0; i < FRoot->Count(); ++i) {
      const QByteArray name = FRoot->Items(i)->Name().toLower();
      if (Sections.contains(name)) continue;
      if (FRules.contains(name)) Report(name, "defined twice: only the first is used");
      // CheckElement and ReachBody look for a kind first, so an element called loop is always the
      // kind. A rule of that name is therefore reported here and once more at the end as not
      // reached.
      if (FindKind(name)) Report(name, "is named as an element kind, so no reference reaches it");
      FRules.insert(name);
    }
    // Has to come before the rule bodies, because it fills FErrorKeys. Without a parser section
    // the set stays empty and each err in a rule is reported.
    if (const TzqXMLItem* parser = Child(FRoot, "parser")) CheckParser(parser);
    if (const TzqXMLItem* types = Child(FRoot, "types")) CheckTypes(types);
    CheckEmpty();
    if (!FRules.contains("program")) Report("program", "is missing");
    for (int i = 0; i < FRoot->Count(); ++i) {
      const TzqXMLItem* rule = FRoot->Items(i);
      if (Sections.contains(rule->Name().toLower())) continue;
      FRule = rule->Name();
      CheckRuleDefinition(rule);
      // Only the children go to CheckElement. The definition itself would be taken there for a
      // reference to its own rule.
      for (int c = 0; c < rule->Count(); ++c) CheckElement(rule->Items(c));
    }
    Reach("program");
    // The rule "empty" is exempt, as it has to exist even if nothing refers to it. The set has no
    // fixed order, so neither have these last lines of the result.
    for (const QByteArray& rule : FRules)
      if (rule != "empty" && !FReached.contains(rule)) Report(rule, "is not reached from program");
    return FProblems;
  }

 private:
  static const TzqXMLItem* Child(const TzqXMLItem* item, const QByteArray& name) {
    const int index = item->Find(name);
    return index >= 0 ? item->Items(index) : nullptr;
  }

  void Report(const QByteArray& where, const QString& what) {
    // Both arguments are put in by one call of arg, so a "%2" inside a name or a reported text is
    // not replaced in its turn.
    FProblems << QStringLiteral("%1: %2").arg(S(where), what);
  }

  void CheckParser(const TzqXMLItem* parser) {
    for (int i = 0; i < parser->Count(); ++i) {
      const TzqXMLItem* setting = parser->Items(i);
      const QByteArray name = setting->Name().toLower();
      if (name == "keywords")
        CheckKeywords(setting);
      else if (name == "errors")
        CheckErrors(setting);
      else
        CheckSetting(setting, name);
    }
  }

  void CheckSetting(const TzqXMLItem* setting, const QByteArray& name) {
    for (const Setting& known : Settings) {
      if (name != known.Name) continue;
      if (!setting->HasProp("text")) Report("parser/" + name, "has no text");
      if (!known.Fixed.isEmpty() && setting->Prop("text") != known.Fixed)
        Report("parser/" + name, QStringLiteral("takes only \"%1\"").arg(QLatin1String(known.Fixed)));
      return;
    }
    Report("parser/" + name, "is no setting");
  }

  void CheckKeywords(const TzqXMLItem* keywords) {
    // A keyword is given by the name of its element, so the name must be a word and the element
    // must have no children.
    for (int i = 0; i < keywords->Count(); ++i)
      if (!IsWord(keywords->Items(i)->Name()) || keywords->Items(i)->Count() > 0)
        Report("parser/keywords/" + keywords->Items(i)->Name(), "is no keyword");
  }

  void CheckErrors(const TzqXMLItem* errors) {
    for (int i = 0; i < errors->Count(); ++i) {
      const QByteArray key = errors->Items(i)->Name().toLower();
      if (!key.startsWith("err") || errors->Items(i)->Prop("text").isEmpty())
        Report("parser/errors/" + key, "is no error text");
      // Added even if the entry was just reported, so that one bad entry does not bring a further
      // line for every rule that names it.
      FErrorKeys.insert(key);
    }
  }

  // Only asks that an alias names some type; whether that type exists is not checked here.
  void CheckTypes(const TzqXMLItem* types) {
    for (int i = 0; i < types->Count(); ++i)
      if (types->Items(i)->Prop("type").isEmpty())
        Report("types/" + types->Items(i)->Name(), "names no type");
  }

  void CheckEmpty() {
    const TzqXMLItem* empty = Child(FRoot, "empty");
    if (!empty || empty->Count() > 0) Report("empty", "must be a rule without elements");
  }

  // A rule definition matches nothing itself: err and text on it say nothing.
  void CheckRuleDefinition(const TzqXMLItem* rule) { CheckAttributes(rule, "rule definition", aNode | aAdd); }

  void CheckElement(const TzqXMLItem* element) {
    const QByteArray name = element->Name().toLower();
    const Kind* kind = FindKind(name);
    if (!kind) {
      // The name is neither a kind nor, if this reports, a rule. That is how a misspelt kind such
      // as "sequenze" comes to light, as a reference to a rule that does not exist.
      if (Sections.contains(name) || !FRules.contains(name)) Report(FRule, "refers to no rule " + S(name));
      CheckAttributes(element, name, aNode | aAdd | aErr);
    } else {
      CheckAttributes(element, name, kind->Allowed);
      CheckValues(element, name);
      if (kind->Group && element->Count() == 0) Report(FRule, QStringLiteral("has an empty %1").arg(S(name)));
    }
    // Applies to references as well as to kinds, so elements nested below a reference are checked
    // too.
    for (int i = 0; i < element->Count(); ++i) CheckElement(element->Items(i));
  }

  void CheckAttributes(const TzqXMLItem* element, const QByteArray& what, unsigned allowed) {
    const QSet<QByteArray> names = AttributeNames(element);
    const auto refuse = [&](const char* attribute) {
      Report(FRule, QStringLiteral("%1 on %2 means nothing").arg(QLatin1String(attribute), S(what)));
    };
    const struct {
      const char* Name;
      unsigned Needs;
    } rules[] = {{"node", aNode}, {"add", aAdd}, {"err", aErr}, {"text", aText}, {"skip", aSkip}};
    // For err on a loop, allowed is 24 and the bit needed is 4; they share no bit, so "err on loop
    // means nothing" is reported.
    for (const auto& rule : rules)
      if (names.contains(rule.Name) && !(allowed & rule.Needs)) refuse(rule.Name);
    // addtext and term only qualify another attribute, so they are judged by whether add or err
    // stands beside them and have no bit of their own.
    if (names.contains("addtext") && !names.contains("add")) refuse("addtext without add");
    if (names.contains("term") && !names.contains("err")) refuse("term without err");
    if (names.contains("term") && element->Prop("term") != "1") Report(FRule, "term takes only \"1\"");
    if (names.contains("err") && !FErrorKeys.contains(element->Prop("err").toLower()))
      Report(FRule, "err names no error text: " + S(element->Prop("err")));
    // Whatever is left is unknown to the format, for instance a misspelt attribute that would
    // otherwise go unnoticed.
    for (const QByteArray& name : names)
      if (name != "node" && name != "add" && name != "addtext" && name != "err" && name != "term" &&
          name != "text" && name != "skip")
        refuse(name.constData());
  }

  void CheckValues(const TzqXMLItem* element, const QByteArray& name) {
    const QByteArray text = element->Prop("text");
    const bool separated = name == "loop" || name == "optionalloop";
    if (element->HasProp("text")) {
      // The size is tested first, so text[0] is read only when there is a character. A
      // two-character sign such as ":=" is refused and has to be written as two char elements.
      if ((name == "char" || separated) && (text.size() != 1 || !IsPunctuation(text[0])))
        Report(FRule, QStringLiteral("%1 text is not one punctuation character: %2").arg(S(name), S(text)));
      if ((name == "keyword" || name == "ident") && !IsWord(text))
        Report(FRule, QStringLiteral("%1 text is no word: %2").arg(S(name), S(text)));
    }
    // The meaningful value differs by kind: a loop takes skip="1" and a char skip="0". On other
    // kinds CheckAttributes has already refused the attribute.
    if (element->HasProp("skip") && element->Prop("skip") != (separated ? "1" : "0"))
      Report(
          FRule,
          QStringLiteral("skip on %1 takes only \"%2\"").arg(S(name), QLatin1String(separated ? "1" : "0")));
  }

  void Reach(const QByteArray& rule) {
    if (FReached.contains(rule)) return;
    // Marked before the body is followed, so rules that refer to themselves or to each other end
    // the recursion here.
    FReached.insert(rule);
    if (const TzqXMLItem* definition = Child(FRoot, rule)) ReachBody(definition);
  }

  void ReachBody(const TzqXMLItem* element) {
    for (int i = 0; i < element->Count(); ++i) {
      const TzqXMLItem* child = element->Items(i);
      const QByteArray name = child->Name().toLower();
      // Kinds are ruled out first, as in CheckElement. Children are followed in either case, since
      // a reference may lie deep inside groups.
      if (!FindKind(name) && FRules.contains(name)) Reach(name);
      ReachBody(child);
    }
  }

  const TzqXMLItem* FRoot;
  QSet<QByteArray> FRules;
  QSet<QByteArray> FErrorKeys;
  QSet<QByteArray> FReached;
  // The rule being checked, in the grammar's own spelling. Run sets it before each body, and the
  // checks of elements and attributes name it in their reports.
  QByteArray FRule;
  QStringList FProblems;
};

}  // namespace

QStringList CheckGrammar(const TzqXMLItem* root) { return Checker(root).Run(); }
