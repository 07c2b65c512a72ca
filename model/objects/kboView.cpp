#include "model/objects/kboView.h"

#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboView, c) { c.prop("Align", &TkboView::Align, &TkboView::SetAlign).def(baNone); }

TkboView::TkboView(TComponent* owner) : TkboReportComponent(owner) {
  SetComponentStyle(ComponentStyle() + TkboComponentStyle{csDefaultDiff});
}
