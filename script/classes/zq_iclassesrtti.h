// The classes library of scripts: the component model's basic classes
// (objects, persistent objects, collections, lists, string lists, streams,
// components) and the script XML tree, with their constants. The other
// library modules register their classes with these as ancestors.
#pragma once

#include "script/core/zq_iinterpreter.h"

namespace zq_iclassesrtti {

class TFunctions : public TzqRTTIModule {
 public:
  explicit TFunctions(TzqScript* script);

 private:
  // The one method handler, property reader and writer: by the class the
  // member was registered under (an inherited member arrives with its
  // ancestor's class), then by the member's upper-case name. Calls start
  // with the result 0; a name no branch knows does nothing.
  static Variant CallMethod(TObject* instance, const kbo::ClassInfo* classType, const QString& methodName,
                            TzqMethodHelper* caller);
  static Variant GetProp(TObject* instance, const kbo::ClassInfo* classType, const QString& propName);
  static void SetProp(TObject* instance, const kbo::ClassInfo* classType, const QString& propName,
                      const Variant& value);
};

}  // namespace zq_iclassesrtti
