// How the design is shown: units, zoom, grid, rulers, guides and colours.
// A setting is the core's; as it changes, this shows it in each view (the
// workspace, the rulers, the zoom box, the tool windows). Also the
// status line (the position and size of what is dragged, the units switch),
// the zoom box with Ctrl and the wheel, and the page's size on screen.
#pragma once

#include "preview/dialogs/kboPreviewPageSettings.h"

class TkboDesignerCore;
class TkboDesignerViews;
class TkboDesignerStatusBar;
class TkboRuler;
enum class TkboDesignerSetting;
struct TkboRect;

class TkboDisplayCommands {
 public:
  TkboDisplayCommands(TkboDesignerCore& core, TkboDesignerViews& views);
  TkboDisplayCommands(const TkboDisplayCommands&) = delete;
  TkboDisplayCommands& operator=(const TkboDisplayCommands&) = delete;

  // Once, when the window is made: the left ruler beside the scroll box.
  void CreateRulers();
  // Once, when the window shows: the status panels, the zoom box and the
  // wheel on the scroll box.
  void CreateStatusBar();
  void CreateScaleBox();
  // Null before the window shows.
  TkboDesignerStatusBar* StatusPanels() const { return FStatusPanels; }

  // Shows the core's Setting in the views; also for a page newly shown.
  void ShowSetting(TkboDesignerSetting setting);
  // Ctrl with the wheel zooms by 5 %, not below 30 %.
  void WheelZoom(int delta);
  // The page's sides in the workspace at the zoom shown.
  void UpdatePageDimensions();
  // The workspace's position notification: status texts and ruler markers.
  void NotifyPosition(const TkboRect& rect);
  // The units cycle cm, inches, pixels through a double click on panel 0.
  void StatusBarDblClick();

 private:
  void ShowUnits();
  void ShowScale();
  // The grid steps of the page shown: a dialog page's own, else the units'.
  void ShowGridSteps();
  void ShowRulers(bool value);

  TkboDesignerCore& FCore;
  TkboDesignerViews& FViews;
  TkboRuler* FLeftRuler = nullptr;
  TkboDesignerStatusBar* FStatusPanels = nullptr;
};
