/*
 * Publishes the four values of a display format as properties and copies them from one format to
 * another.
 */
#include "model/objects/kboFormat.h"

#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboFormat, c) {
  using F = TkboFormat;
  c.prop("DecimalSeparator", &F::DecimalSeparator, &F::SetDecimalSeparator);
  c.prop("FormatStr", &F::FormatStr, &F::SetFormatStr);
  c.prop("Kind", &F::Kind, &F::SetKind).def(fkText);
  c.prop("ThousandSeparator", &F::ThousandSeparator, &F::SetThousandSeparator);
}

KBO_CLASS_INFO(TkboFormatCollection, c) {}

void TkboFormat::Assign(TPersistent* source) {
  auto* src = kbo::As<TkboFormat>(source);
  // A source that is no TkboFormat goes to the base class, and none of the values below are
  // touched.
  if (!src) return TCollectionItem::Assign(source);
  FDecimalSeparator = src->FDecimalSeparator;
  FThousandSeparator = src->FThousandSeparator;
  FFormatStr = src->FFormatStr;
  FKind = src->FKind;
}
