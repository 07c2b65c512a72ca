/*
 * Makes the values of TkboBarcodeType and the class TkboBarCodeView, listed under TkboView, known
 * to the script passed to the constructor.
 */
#include "barcode/linear/kboBarcodeRTTI.h"

#include "model/objects/kboBarcode.h"

namespace kboBarcodeRTTI {

TFunctions::TFunctions(TzqScript* script) : TzqRTTIModule(script) {
  script->AddEnum(QStringLiteral("TkboBarcodeType"),
                  kbo::EnumOf<TkboBarcodeType>().Names().join(QStringLiteral(", ")));
  script->AddClass(TkboBarCodeView::StaticClassInfo(), QStringLiteral("TkboView"));
}

}  // namespace kboBarcodeRTTI
