#include "model/objects/kboMemoView.h"

#include "model/report/kboReport.h"
#include "model/report/kboStyles.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboCustomMemoView, c) {
  c.prop("AutoWidth", &TkboCustomMemoView::AutoWidth, &TkboCustomMemoView::SetAutoWidth).def(false);
  c.decl("Style", &TkboCustomMemoView::Style, &TkboCustomMemoView::SetStyle);
}

TkboCustomMemoView::TkboCustomMemoView(TComponent* owner) : TkboView(owner) {
  SetComponentStyle((ComponentStyle() - TkboComponentStyle{csDefaultDiff}) +
                    TkboComponentStyle{csHandlesNestedProperties});
}

void TkboCustomMemoView::SetStyle(const QString& value) {
  FStyle = value;
  // No name, no style: an unnamed item of the styles is not applied.
  if (TkboReport* report = Report(); report && !value.isEmpty()) ApplyStyle(report->Styles()->Find(value));
}

void TkboCustomMemoView::ApplyStyle(TkboStyleItem* style) {
  if (!style) return;
  if (style->ApplyFont) SetFont(style->Font());
}
