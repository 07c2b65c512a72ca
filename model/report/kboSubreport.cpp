/*
 * Ties a view to the page it embeds and keeps the references at both ends in step. SetPage makes
 * and breaks the link, destruction goes through it with null, and Notification covers the page
 * that goes first.
 */
#include "model/report/kboSubreport.h"

#include "model/report/kboPage.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboSubreport, c) {
  c.prop("Page", &TkboSubreport::Page, &TkboSubreport::SetPage);
  c.prop("PrintOnParent", &TkboSubreport::PrintOnParent, &TkboSubreport::PrintOnParent).def(false);
}

void TkboSubreport::AfterConstruction() {
  TkboView::AfterConstruction();
  SetComponentStyle(ComponentStyle() - TkboComponentStyle{csPreviewVisible});
  Frame()->SetTyp({ftLeft, ftRight, ftTop, ftBottom});
  Font()->SetName(QStringLiteral("Tahoma"));
  Font()->SetSize(8);
  SetColor(clSilver);
}

void TkboSubreport::BeforeDestruction() {
  // Done while this object is still whole; otherwise the page would keep pointing at a destroyed
  // subreport.
  SetPage(nullptr);
  TkboView::BeforeDestruction();
}

QString TkboSubreport::GetDescription() const { return kboResources().Get(QStringLiteral("obSubRep")); }

// Moving from page A to page B clears A's back reference, but only if A still points here and not
// at another subreport that has taken it since.
void TkboSubreport::SetPage(TkboPage* value) {
  // A page left behind no longer counts as embedded.
  if (FPage && FPage != value && FPage->SubReport() == this) FPage->SetSubReport(nullptr);
  SetReference(FPage, value);
  if (FPage) FPage->SetSubReport(this);
}

void TkboSubreport::Notification(TComponent* component, TOperation operation) {
  TkboView::Notification(component, operation);
  // Only the pointer is dropped, since SetPage would call into a page that is being removed.
  if (operation == opRemove && component == FPage) FPage = nullptr;
}

void TkboSubreport::Draw(TCanvas* canvas, double scaleX, double scaleY, double offsetX, double offsetY) {
  TkboView::Draw(canvas, scaleX, scaleY, offsetX, offsetY);
  canvas->SetFont(Font());
  canvas->TextOut(FX + 2, FY + 2, Name());
}
