#include "model/report/kboPage.h"

#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboPage, c) {
  c.publish("Font");
  c.publish("Visible");
}

KBO_CLASS_INFO(TkboDialogPage, c) {}
