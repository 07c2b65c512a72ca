// The abstract preview window: what the report knows of the window of its
// own that shows its prepared pages. The preview layer supplies the window
// and installs its factory in kboPreviewFormClass at start-up.
#pragma once

class QWidget;
class TkboCustomPreview;

class TkboCustomPreviewForm {
 public:
  virtual ~TkboCustomPreviewForm() = default;

  // The window itself.
  virtual QWidget* Window() = 0;
  // The preview control the window holds.
  virtual TkboCustomPreview* Preview() const = 0;
  // Sets the window up from the preview options of the control's report.
  virtual void Init() = 0;
  // Closing frees the window; set by the report for a window shown without
  // waiting.
  bool FreeOnClose = false;
};

// Makes a new preview window with no owner; installed by the preview layer's
// start-up, null until then (a report then has no window to show itself in).
using TkboPreviewFormClass = TkboCustomPreviewForm* (*)();
extern TkboPreviewFormClass kboPreviewFormClass;
