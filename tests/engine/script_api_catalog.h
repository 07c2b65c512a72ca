// What the script API table calls, read once per program from the script
// library's registry and from a template of each class: every class the
// engine prints and every control class a script makes (the hosts), with
// the places that run script code for them, the objects a script reaches
// from them (the parts), each part's members and the values of their
// arguments.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "tests/engine/script_api.h"
#include "tests/engine/script_api_template.h"

namespace kbotest {

// A value a script passes: its text in the call, and the variable it needs
// (set by the main block, or just before the call).
struct TValue {
  QString Text;
  QString Var;  // "A0: TFont"
  QString Set;  // "A0 := T.Font"
  bool InMain = false;
};
using TValues = std::vector<std::vector<TValue>>;  // per parameter, the value assigned last

// An object the script reaches from the host, H in the script, by the
// designator H + Path (".Font", ".Highlight.Frame"; empty for the host),
// with the class a script calls it by and what the script may do with it.
struct TPart {
  QString Path;
  QString Registration;
  std::vector<TApiMember> Members;
  std::vector<TValues> Values;  // of each member
  QStringList Replacing;        // the setters seen to replace an object the host reaches
};

struct THost {
  const kbo::ClassInfo* Class = nullptr;
  QString Registration;  // the class a script calls it by: its own or its nearest ancestor's
  std::vector<TPlace> Places;
  std::vector<TPart> Parts;
  // A control is made by the main block (Making), which then fires its
  // events (Stimulus).
  QStringList Making, Stimulus;
  bool IsControl() const { return !Making.isEmpty(); }
  // The designator of the template's object of that name: the name, or
  // the object found through the report when the script has no class of
  // its own for it.
  QString Root(const QString& name) const;
  // The declarations and main block of a control's row: Event (none:
  // every one in Events, each to a procedure of its name) hooked to E, and
  // each step of the stimulus in a block of its own.
  QString ControlVars() const;
  QString ControlMain(const QString& event, const QStringList& events = {}) const;
};

class TCatalog {
 public:
  TCatalog();
  std::vector<THost> Hosts;

 private:
  // Where a value of another object of a class comes from: the twin's
  // object at the same path, else the first of Others of the class.
  struct TOrigin {
    TObject* Twin;
    QList<TkboComponent*> Others;
  };
  void AddHost(const TScriptApi& api, const kbo::ClassInfo& c, const QStringList& fired);
  void AddControl(const TScriptApi& api, TkboReport& report, const kbo::ClassInfo& c);
  void AddParts(const TScriptApi& api, THost& host, const TOrigin& origin, TObject* obj, const QString& path,
                const QString& type, int depth, std::vector<const TObject*>& seen);
  static std::vector<TValue> VariablesFor(std::vector<TValue> values, const TApiType& type, int index);
  static std::vector<TValue> ValuesOf(const TScriptApi& api, const TOrigin& origin, const TObject* obj,
                                      const QString& path, const TApiType& type, int index);
};

// The catalogue, made on first use.
const TCatalog& Catalog();

}  // namespace kbotest
