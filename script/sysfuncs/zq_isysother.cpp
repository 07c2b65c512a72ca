// The other functions: Inc and Dec, errors and messages, random numbers, the
// Valid... tests, file paths and variant arrays; and VarToStr.
#include <QCoreApplication>
#include <ctime>
#include <random>
#include <vector>

#include "platform/ui/kboDialogs.h"
#include "platform/values/kboSysUtils.h"
#include "script/classes/zq_iclassesmembers.h"
#include "script/sysfuncs/zq_isysargs.h"
#include "script/sysfuncs/zq_isysfunctions.h"

using namespace zqsys;

namespace {

// The one generator of the process, as the runtime has.
std::mt19937& Generator() {
  static std::mt19937 generator;
  return generator;
}

Variant Added(TzqMethodHelper* c, bool subtract) {
  c->SetParamValue(0, subtract ? Arg(c, 0) - Arg(c, 1) : Arg(c, 0) + Arg(c, 1));
  return Null();
}

Variant Shown(TzqMethodHelper* c) {
  // Nobody would close it.
  if (zq_iclassesrtti::CalledUnattended(c)) return Null();
  Dialogs().MessageBox(VarToStr(Arg(c, 0)), QCoreApplication::applicationName(), MB_OK);
  return Null();
}

// Whether the test passes without an error; any error is a false.
template <class Test>
Variant Valid(Test test) {
  try {
    test();
    return Variant(true);
  } catch (const Exception&) {
    return Variant(false);
  }
}

Variant ValidDate(TzqMethodHelper* c) {
  return Valid([c] {
    const Variant v = Arg(c, 0);
    const QString text = v.VType() == varDate ? DateToStr(v.AsDate()) : v.AsString();
    StrToDate(DateText(text));
  });
}

Variant FilePath(TzqMethodHelper* c) {
  const QString name = TextArg(c, 0);
  return Variant(name.left(qMax(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\')) + 1));
}

// Bounds come as low, high pairs, one per dimension; an array past the cap
// is refused before anything is allocated.
Variant NewArray(TzqMethodHelper* c) {
  const Variant list = Arg(c, 0);
  std::vector<int> bounds;
  for (int i = VarArrayLowBound(list, 1), high = VarArrayHighBound(list, 1); i <= high; ++i)
    bounds.push_back(list.GetElement({i}).AsInteger());
  const int64_t typ = Arg(c, 1).AsInt64();
  if (bounds.empty() || bounds.size() % 2 != 0 || typ < 0 || typ > varTypeMask)
    throw EVariantArgError(QStringLiteral("Invalid variant argument"));
  int64_t elements = 1;
  for (size_t i = 0; i < bounds.size(); i += 2) {
    const int64_t count = int64_t(bounds[i + 1]) - bounds[i] + 1;
    if (count < 0) throw EVariantArgError(QStringLiteral("Invalid variant argument"));
    elements *= count;
    if (elements > zqScriptLimits().ArrayElements)
      throw EzqScriptError(QStringLiteral("VarArrayCreate: more than the %1 elements a script may have")
                               .arg(zqScriptLimits().ArrayElements));
  }
  return VarArrayCreate(bounds, TVarType(typ));
}

const NamedOperation OtherOperations[] = {
    {"INC", [](TzqMethodHelper* c) { return Added(c, false); }},
    {"DEC", [](TzqMethodHelper* c) { return Added(c, true); }},
    {"RAISEEXCEPTION", [](TzqMethodHelper* c) -> Variant { throw Exception(TextArg(c, 0)); }},
    {"SHOWMESSAGE", Shown},
    {"RANDOMIZE",
     [](TzqMethodHelper*) {
       Generator().seed(std::mt19937::result_type(std::time(nullptr)));
       return Null();
     }},
    {"RANDOM", [](TzqMethodHelper*) { return Variant(double(Generator()()) / 4294967296.0); }},
    {"VALIDINT", [](TzqMethodHelper* c) { return Valid([c] { StrToInt(TextArg(c, 0)); }); }},
    {"VALIDFLOAT", [](TzqMethodHelper* c) { return Valid([c] { StrToFloat(TextArg(c, 0)); }); }},
    {"VALIDDATE", ValidDate},
    {"EXTRACTFILEPATH", FilePath},
    {"VARARRAYCREATE", NewArray},
    {"VARTYPE", [](TzqMethodHelper* c) { return Variant(int(Arg(c, 0).VType())); }},
    {"VARTOSTR", [](TzqMethodHelper* c) { return Variant(VarToStr(Arg(c, 0))); }},
};

}  // namespace

Variant TzqSysFunctions::CallOther(const QString& name, TzqMethodHelper* caller) {
  return Dispatch(OtherOperations, name, caller);
}
