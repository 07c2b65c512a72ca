/*
 * Registers the two-dimensional barcode types with a script engine when the module is constructed.
 * The constructor does all the work: seven enumerations go in as name lists, then five classes,
 * each with its class info and the name of its parent.
 */
#include "barcode/twod/kboBarcode2DRTTI.h"

#include "barcode/twod/kboBarcode2D.h"
#include "barcode/twod/kboQRProperties.h"

namespace kboBarcode2DRTTI {

namespace {

// The names come from the enumeration itself, joined as "A, B, C", so no second list has to be
// kept in step here.
template <class E>
QString NamesOf() {
  return kbo::EnumOf<E>().Names().join(QStringLiteral(", "));
}

}  // namespace

TFunctions::TFunctions(TzqScript* script) : TzqRTTIModule(script) {
  script->AddEnum(QStringLiteral("TkboBarcode2DType"), NamesOf<TkboBarcode2DType>());
  script->AddEnum(QStringLiteral("TQRCodeEncoding"), NamesOf<TQRCodeEncoding>());
  script->AddEnum(QStringLiteral("TQRErrorLevels"), NamesOf<TQRErrorLevels>());
  script->AddEnum(QStringLiteral("DatamatrixEncoding"), NamesOf<DatamatrixEncoding>());
  script->AddEnum(QStringLiteral("DatamatrixSymbolSize"), NamesOf<DatamatrixSymbolSize>());
  script->AddEnum(QStringLiteral("PDF417ErrorCorrection"), NamesOf<PDF417ErrorCorrection>());
  script->AddEnum(QStringLiteral("PDF417CompactionMode"), NamesOf<PDF417CompactionMode>());
  // The parent is passed as text, so the compiler can't check it. This class goes in ahead of the
  // three that name it as their parent.
  script->AddClass(TkboBarcode2DProperties::StaticClassInfo(), QStringLiteral("TPersistent"));
  script->AddClass(TkboPDF417Properties::StaticClassInfo(), QStringLiteral("TkboBarcode2DProperties"));
  script->AddClass(TkboQRProperties::StaticClassInfo(), QStringLiteral("TkboBarcode2DProperties"));
  script->AddClass(TkboDataMatrixProperties::StaticClassInfo(), QStringLiteral("TkboBarcode2DProperties"));
  script->AddClass(TkboBarcode2DView::StaticClassInfo(), QStringLiteral("TkboView"));
}

}  // namespace kboBarcode2DRTTI
