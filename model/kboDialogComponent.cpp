#include "model/kboDialogComponent.h"

#include "platform/kboClassBuilder.h"

KBO_CLASS_INFO(TkboDialogComponent, c) {}
KBO_CLASS_INFO(TkboDialogControl, c) {}

TkboDialogComponent::TkboDialogComponent(TComponent* owner) : TkboReportComponent(owner) {
  SetComponentStyle(ComponentStyle() - TkboComponentStyle{csPreviewVisible});
}

void TkboDialogComponent::AfterConstruction() {
  TkboReportComponent::AfterConstruction();
  // Through the setters, as descendants may react to the size.
  SetWidth(28);
  SetHeight(28);
}
