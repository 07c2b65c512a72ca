// The forms library of scripts: the form library's controls, forms and
// application object with their events, and the constants of modal results,
// cursors, border styles, virtual keys and alignments. It lives with the
// controls in the model layer, whose error guard their Qt events need, and
// registers at the model's start-up.
#pragma once

#include "script/core/zq_iinterpreter.h"

namespace zq_iformsrtti {

class TFunctions : public TzqRTTIModule {
 public:
  explicit TFunctions(TzqScript* script);

 private:
  static Variant CallMethod(TObject* instance, const kbo::ClassInfo* classType, const QString& methodName,
                            TzqMethodHelper* caller);
  static Variant GetProp(TObject* instance, const kbo::ClassInfo* classType, const QString& propName);
  static void SetProp(TObject* instance, const kbo::ClassInfo* classType, const QString& propName,
                      const Variant& value);
};

}  // namespace zq_iformsrtti
