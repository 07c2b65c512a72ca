#include "barcode/twod/kboBarcode2DRTTI.h"

#include "barcode/twod/kboBarcode2D.h"
#include "barcode/twod/kboQRProperties.h"

namespace kboBarcode2DRTTI {

namespace {

template <class E>
QString NamesOf() {
  return kbo::EnumOf<E>().Names().join(QStringLiteral(", "));
}

}  // namespace

TFunctions::TFunctions(TzqScript* script) : TzqRTTIModule(script) {
  script->AddEnum(QStringLiteral("TkboBarcode2DType"), NamesOf<TkboBarcode2DType>());
  script->AddEnum(QStringLiteral("TQRCodeEncoding"), NamesOf<TQRCodeEncoding>());
  script->AddEnum(QStringLiteral("TQRErrorLevels"), NamesOf<TQRErrorLevels>());
  script->AddEnum(QStringLiteral("DatamatrixEncoding"),
                  QStringLiteral("Auto, Ascii, C40, Txt, Base256, X12, Edifact"));
  script->AddEnum(
      QStringLiteral("DatamatrixSymbolSize"),
      QStringLiteral("AutoSize, Size10x10, Size12x12, Size8x18, Size14x14, Size8x32, Size16x16, "
                     "Size12x26, Size18x18, Size20x20, Size12x36, Size22x22, Size16x36, Size24x24, "
                     "Size26x26, Size16x48, Size32x32, Size36x36, Size40x40, Size44x44, Size48x48, "
                     "Size52x52, Size64x64, Size72x72, Size80x80, Size88x88, Size96x96, Size104x104, "
                     "Size120x120, Size132x132, Size144x144"));
  script->AddEnum(QStringLiteral("PDF417ErrorCorrection"), NamesOf<PDF417ErrorCorrection>());
  script->AddEnum(QStringLiteral("PDF417CompactionMode"), NamesOf<PDF417CompactionMode>());
  script->AddClass(TkboBarcode2DProperties::StaticClassInfo(), QStringLiteral("TPersistent"));
  script->AddClass(TkboPDF417Properties::StaticClassInfo(), QStringLiteral("TkboBarcode2DProperties"));
  script->AddClass(TkboQRProperties::StaticClassInfo(), QStringLiteral("TkboBarcode2DProperties"));
  script->AddClass(TkboBarcode2DView::StaticClassInfo(), QStringLiteral("TkboView"));
}

}  // namespace kboBarcode2DRTTI
