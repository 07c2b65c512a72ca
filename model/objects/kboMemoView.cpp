#include "model/objects/kboMemoView.h"

#include "model/report/kboReport.h"
#include "model/report/kboStyles.h"
#include "model/xml/kboXML.h"
#include "model/xml/kboXMLSerializer.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboCustomMemoView, c) {
  c.prop("AutoWidth", &TkboCustomMemoView::AutoWidth, &TkboCustomMemoView::SetAutoWidth).def(false);
  c.decl("Style", &TkboCustomMemoView::Style, &TkboCustomMemoView::SetStyle);
}

bool TkboCustomMemoView::ReadAttribute(const QString& name, const QByteArray& value) {
  if (name != QLatin1String("u") && name != QLatin1String("x") && name != QLatin1String("Text"))
    return TkboView::ReadAttribute(name, value);
  TkboXMLSerializer::ListTextFromXML(*FMemo, value);
  return true;
}

void TkboCustomMemoView::WriteAttributes(QByteArray& out, const QByteArray& prefix, TkboComponent* ancestor) {
  TkboView::WriteAttributes(out, prefix, ancestor);
  auto* ancMemo = kbo::As<TkboCustomMemoView>(ancestor);
  if (ancMemo && ancMemo->FMemo->Text() == FMemo->Text()) return;
  TkboXMLSerializer::AppendAttr(out, prefix, QStringLiteral("Text"),
                                TkboXMLSerializer::ListTextToXML(*FMemo));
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
