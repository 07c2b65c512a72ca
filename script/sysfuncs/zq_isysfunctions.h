// TzqSysFunctions, the library every script starts with: the basic type
// names, True, False, nil and Null, the helpers that index texts and arrays,
// the two variables a try statement fills, the functions of conversion,
// formatting, dates, texts, mathematics and a few other needs, and the
// variant type codes. Its rank puts it before every other module, so later
// registrations find these names already present.
#pragma once

#include <QString>

#include "script/core/zq_iinterpreter.h"
#include "script/core/zq_ilimits.h"

class TzqMethodHelper;

class TzqSysFunctions : public TzqRTTIModule {
  KBO_CLASS(TzqSysFunctions, TzqRTTIModule)
 public:
  explicit TzqSysFunctions(TzqScript* script);

  // The category keys the designer groups the functions by.
  const QString catConv = QStringLiteral("ctConv");
  const QString catDate = QStringLiteral("ctDate");
  const QString catFormat = QStringLiteral("ctFormat");
  const QString catMath = QStringLiteral("ctMath");
  const QString catOther = QStringLiteral("ctOther");
  const QString catString = QStringLiteral("ctString");

  // The handlers, one per group of functions. Each picks the operation by
  // the upper-cased name, reads its arguments from the caller and writes
  // var arguments back there. They keep no state of the module.
  static Variant CallToText(const QString& name, TzqMethodHelper* caller);    // IntToStr .. BoolToStr
  static Variant CallFromText(const QString& name, TzqMethodHelper* caller);  // StrToInt .. StrToBool
  static Variant CallFormat(const QString& name, TzqMethodHelper* caller);
  static Variant CallDate(const QString& name, TzqMethodHelper* caller);
  static Variant CallString(const QString& name, TzqMethodHelper* caller);
  static Variant CallMath(const QString& name, TzqMethodHelper* caller);
  static Variant CallOther(const QString& name, TzqMethodHelper* caller);  // and VarToStr
};
