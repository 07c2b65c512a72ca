// How the design is shown: units, zoom, grid, rulers, guides and colours.
// A setting goes to the core, then to each view that shows it. Also the
// status line (the position and size of what is dragged, the units switch),
// the zoom box with Ctrl and the wheel, and the page's size on screen.
#pragma once

#include "platform/graphics/kboGraphics.h"
#include "preview/dialogs/kboPreviewPageSettings.h"

class TkboDesignerCore;
class TkboDesignerForm;
class TkboDesignerStatusBar;
class TkboRuler;
struct TkboRect;

class TkboDisplayCommands {
 public:
  TkboDisplayCommands(TkboDesignerCore& core, TkboDesignerForm& window);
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

  void SetUnits(TkboDesignerUnits value);
  // Held between 0.1 and 20; 0 means 1.
  void SetScale(double value);
  // Ctrl with the wheel zooms by 5 %, not below 30 %.
  void WheelZoom(int delta);
  void SetShowGrid(bool value);
  void SetGridAlign(bool value);
  void SetShowRulers(bool value);
  void SetShowGuides(bool value);
  void SetToolsColor(TColor value);
  void SetWorkspaceColor(TColor value);
  // The page's sides in the workspace at the zoom shown.
  void UpdatePageDimensions();
  // The workspace's position notification: status texts and ruler markers.
  void NotifyPosition(const TkboRect& rect);
  // The units cycle cm, inches, pixels through a double click on panel 0.
  void StatusBarDblClick();

 private:
  TkboDesignerCore& FCore;
  TkboDesignerForm& FWindow;
  TkboRuler* FLeftRuler = nullptr;
  TkboDesignerStatusBar* FStatusPanels = nullptr;
};
