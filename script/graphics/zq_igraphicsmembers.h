// What the members of the graphics library do, one function a class.
#pragma once

#include "script/classes/zq_iclassesmembers.h"

namespace zq_igraphicsrtti {

// TFont, TPen, TBrush: the constructor only.
Variant CallConstructed(TObject* instance, const QString& name, TzqMethodHelper* caller);
Variant CallCanvas(TObject* instance, const QString& name, TzqMethodHelper* caller);
Variant CallGraphic(TObject* instance, const QString& name, TzqMethodHelper* caller);
Variant GetGraphic(TObject* instance, const QString& name);
void SetGraphic(TObject* instance, const QString& name, const Variant& value);
Variant CallPicture(TObject* instance, const QString& name, TzqMethodHelper* caller);
Variant GetPicture(TObject* instance, const QString& name);
Variant GetBitmap(TObject* instance, const QString& name);

}  // namespace zq_igraphicsrtti
