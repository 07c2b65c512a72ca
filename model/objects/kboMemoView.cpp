#include "model/objects/kboMemoView.h"

#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboCustomMemoView, c) {
  c.prop("AutoWidth", &TkboCustomMemoView::AutoWidth, &TkboCustomMemoView::SetAutoWidth).def(false);
}

TkboCustomMemoView::TkboCustomMemoView(TComponent* owner) : TkboView(owner) {
  SetComponentStyle((ComponentStyle() - TkboComponentStyle{csDefaultDiff}) +
                    TkboComponentStyle{csHandlesNestedProperties});
}
