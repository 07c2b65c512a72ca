/*
 * Formats a view's data set user name and field name as a bracketed memo expression.
 */
#include "model/objects/kboFieldBinding.h"

#include "model/data/kboDataSet.h"
#include "model/objects/kboView.h"

QString kboBindingText(const TkboView& view) {
  if (!view.IsDataField()) return QString();
  return QStringLiteral("[%1.\"%2\"]").arg(view.DataSet()->UserName(), view.DataField());
}
