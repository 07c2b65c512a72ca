/*
 * Gives a new report its component style and an error list that sorts and drops repeats.
 */
#include "model/kboReport.h"

#include "platform/kboClassBuilder.h"

KBO_CLASS_INFO(TkboReport, c) {}

TkboReport::TkboReport(TComponent* owner) : TkboComponent(owner) {
  SetComponentStyle(ComponentStyle() + TkboComponentStyle{csHandlesNestedProperties});
  FErrors.SetSorted(true);
  FErrors.SetDuplicates(dupIgnore);
}
