/*
 * Registers what the page classes publish and starts a data page at 1000 by 1000, written straight
 * to the fields instead of through the virtual setters.
 */
#include "model/report/kboPage.h"

#include "model/util/kboRes.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboPage, c) {
  c.publish("Font");
  c.publish("Visible");
}

KBO_CLASS_INFO(TkboDataPage, c) {
  for (const char* name : {"Left", "Top", "Width", "Height"}) c.publish(name);
}

TkboDataPage::TkboDataPage(TComponent* owner) : TkboPage(owner) {
  FWidth = 1000;
  FHeight = 1000;
}

QString TkboDataPage::GetDescription() const { return kboResources().Get(QStringLiteral("obDataPage")); }
