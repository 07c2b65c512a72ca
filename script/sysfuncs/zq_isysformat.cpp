// The format functions: Format over an array of arguments, the numeric and
// date-time pictures, and the edit mask.
#include <algorithm>
#include <vector>

#include "platform/values/kboSysUtils.h"
#include "script/core/zq_ilimits.h"
#include "script/sysfuncs/zq_imasktext.h"
#include "script/sysfuncs/zq_isysargs.h"
#include "script/sysfuncs/zq_isysfunctions.h"

using namespace zqsys;

namespace {

bool Formattable(TVarType code) {
  switch (code) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varSingle:
    case varDouble:
    case varCurrency:
    case varDate:
    case varOleStr:
    case varString:
    case varBoolean:
      return true;
    default:
      return false;
  }
}

// The elements of the argument array, each kept whole when it is a number,
// a text or a Boolean and the integer 0 otherwise (Empty, Null, an array).
std::vector<Variant> FormatArguments(const Variant& args) {
  std::vector<Variant> list;
  for (int i = VarArrayLowBound(args, 1), high = VarArrayHighBound(args, 1); i <= high; ++i) {
    const Variant element = args.GetElement({i});
    list.push_back(Formattable(element.VType()) ? element : Variant(0));
  }
  return list;
}

const NamedOperation FormatOperations[] = {
    // A script's result stops at the script's text cap, long before the
    // library's own: a format of many wide directives costs what it makes.
    {"FORMAT",
     [](TzqMethodHelper* c) {
       return Variant(Format(TextArg(c, 0), FormatArguments(Arg(c, 1)), DefaultFormatSettings(),
                             qsizetype(std::min<int64_t>(zqScriptLimits().TextBytes, qsizetype(1) << 26))));
     }},
    {"FORMATFLOAT", [](TzqMethodHelper* c) { return Variant(FormatFloat(TextArg(c, 0), FloatArg(c, 1))); }},
    {"FORMATDATETIME",
     [](TzqMethodHelper* c) { return Variant(FormatDateTime(TextArg(c, 0), DateArg(c, 1))); }},
    {"FORMATMASKTEXT",
     [](TzqMethodHelper* c) { return Variant(zqFormatMaskText(TextArg(c, 0), TextArg(c, 1))); }},
};

}  // namespace

Variant TzqSysFunctions::CallFormat(const QString& name, TzqMethodHelper* caller) {
  return Dispatch(FormatOperations, name, caller);
}
