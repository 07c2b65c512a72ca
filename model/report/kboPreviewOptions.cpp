/*
 * Publishes the preview options by name and resets or copies them. The properties are bound
 * directly to the public members, so a value set by name arrives without a range check. Defaults
 * are repeated in the member initialisers, here and partly in Clear: a new OutlineWidth default,
 * for example, means changing 120 in all three places.
 */
#include "model/report/kboPreviewOptions.h"

#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboPreviewOptions, c) {
  using O = TkboPreviewOptions;
  c.prop("AllowEdit", &O::AllowEdit, &O::AllowEdit).def(true);
  // The default 0x0FFF sets the twelve lowest bits, pbPrint (0) to pbExportQuick (11); pbNoClose
  // would be bit 12.
  c.prop("Buttons", &O::Buttons, &O::Buttons).def(O::DefaultButtons).type("TkboPreviewButtons");
  c.prop("DoubleBuffered", &O::DoubleBuffered, &O::DoubleBuffered).def(true);
  c.prop("Maximized", &O::Maximized, &O::Maximized).def(true);
  c.prop("MDIChild", &O::MDIChild, &O::MDIChild).def(false);
  c.prop("Modal", &O::Modal, &O::Modal).def(true);
  c.prop("OutlineExpand", &O::OutlineExpand, &O::OutlineExpand).def(true);
  c.prop("OutlineVisible", &O::OutlineVisible, &O::OutlineVisible).def(false);
  c.prop("OutlineWidth", &O::OutlineWidth, &O::OutlineWidth).def(120);
  c.prop("PagesInCache", &O::PagesInCache, &O::PagesInCache).def(50);
  c.prop("ThumbnailVisible", &O::ThumbnailVisible, &O::ThumbnailVisible).def(false);
  c.prop("ShowCaptions", &O::ShowCaptions, &O::ShowCaptions).def(false);
  // The one property here registered without a default; a new object starts at 1 through the
  // member initialiser.
  c.prop("Zoom", &O::Zoom, &O::Zoom);
  c.prop("ZoomMode", &O::ZoomMode, &O::ZoomMode).def(zmDefault);
  c.prop("PictureCacheInFile", &O::PictureCacheInFile, &O::PictureCacheInFile).def(false);
}

TkboPreviewOptions::TkboPreviewOptions() { Clear(); }

void TkboPreviewOptions::Clear() {
  OutlineExpand = true;
  OutlineVisible = false;
  OutlineWidth = 120;
  PagesInCache = 50;
  ThumbnailVisible = false;
}

void TkboPreviewOptions::Assign(TPersistent* source) {
  auto* src = kbo::As<TkboPreviewOptions>(source);
  // A source of another class changes nothing.
  if (!src) return;
  AllowEdit = src->AllowEdit;
  Buttons = src->Buttons;
  DoubleBuffered = src->DoubleBuffered;
  Maximized = src->Maximized;
  MDIChild = src->MDIChild;
  Modal = src->Modal;
  OutlineExpand = src->OutlineExpand;
  OutlineVisible = src->OutlineVisible;
  OutlineWidth = src->OutlineWidth;
  PagesInCache = src->PagesInCache;
  ThumbnailVisible = src->ThumbnailVisible;
  ShowCaptions = src->ShowCaptions;
  Zoom = src->Zoom;
  ZoomMode = src->ZoomMode;
  PictureCacheInFile = src->PictureCacheInFile;
}
