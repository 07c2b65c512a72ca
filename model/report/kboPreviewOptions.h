// The preview options of a report: how its preview window looks and which
// commands it offers.
#pragma once

#include "platform/kernel/kboClasses.h"

KBO_ENUM(TkboPreviewButton, pbPrint, pbLoad, pbSave, pbExport, pbZoom, pbFind, pbOutline, pbPageSetup,
         pbTools, pbEdit, pbNavigator, pbExportQuick, pbNoClose, pbNoFullScreen, pbNoEmail)
using TkboPreviewButtons = kbo::TSet<TkboPreviewButton>;
KBO_ENUM(TkboZoomMode, zmDefault, zmWholePage, zmPageWidth, zmManyPages)

class TkboPreviewOptions : public TPersistent {
  KBO_CLASS(TkboPreviewOptions, TPersistent)
 public:
  // Every command up to pbExportQuick; none of the three pbNo... flags.
  static constexpr TkboPreviewButtons DefaultButtons = TkboPreviewButtons::FromBits(0x0FFF);

  TkboPreviewOptions();
  // Resets the outline, the thumbnails and the page cache only.
  void Clear();
  void Assign(TPersistent* source) override;

  bool AllowEdit = true;
  TkboPreviewButtons Buttons = DefaultButtons;
  bool DoubleBuffered = true;
  bool Maximized = true;
  bool MDIChild = false;
  bool Modal = true;
  bool OutlineExpand = true;
  bool OutlineVisible = false;
  // In pixels.
  int OutlineWidth = 120;
  int PagesInCache = 50;
  bool ThumbnailVisible = false;
  bool ShowCaptions = false;
  double Zoom = 1;
  TkboZoomMode ZoomMode = zmDefault;
  bool PictureCacheInFile = false;
};
