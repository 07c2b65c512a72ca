/*
 * Publishes a page's Font and Visible; the dialog page adds nothing.
 */
#include "model/kboPage.h"

#include "platform/kboClassBuilder.h"

KBO_CLASS_INFO(TkboPage, c) {
  c.publish("Font");
  c.publish("Visible");
}

KBO_CLASS_INFO(TkboDialogPage, c) {}
