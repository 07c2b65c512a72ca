// The graphics library of scripts: the platform's fonts, pens, brushes,
// canvases and pictures, the named colours and the drawing enumerations.
// The forms and report libraries name its TCanvas, TFont and colours.
#pragma once

#include "script/core/zq_iinterpreter.h"

namespace zq_igraphicsrtti {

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

}  // namespace zq_igraphicsrtti
