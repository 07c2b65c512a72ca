// The "Frame Editor" dialog: which sides of a frame are drawn, the line
// style, width and colour a click on a side gives it, and the drop shadow.
// It edits its own copy; the caller takes Frame() after OK.
#pragma once

#include <QDialog>
#include <span>

#include "designer/dialogs/kboDialogBase.h"
#include "model/objects/kboFrame.h"
#include "platform/kernel/kboClasses.h"
#include "ui_kboEditFrame.h"

class TObject;
class TkboCustomDesigner;

class TkboFrameEditorForm : public QDialog, public Ui::kboEditFrame {
 public:
  explicit TkboFrameEditorForm(QWidget* parent = nullptr);
  ~TkboFrameEditorForm() override;

  // Copies Value and takes its style, width and colour as the current line.
  void SetFrame(TkboFrame* value);
  TkboFrame* Frame() const { return FFrame.get(); }

  // A click on a side, from its button or the sample; On asks to switch it
  // on. A side drawn with just the current line is switched off, any other
  // takes the current line. Nothing changes while the width is no number.
  void FrameLineClick(TkboFrameType side, bool on);
  void FrameAllBClick();
  void FrameNoBClick();

  static std::span<const TkboCaption> Captions();

 private:
  void ShadowWidthCBChange(const QString& text);
  void UpdateControls();

  kbo::Owned<TkboFrame> FFrame;
  bool FUpdating = false;
};

// Shows the dialog on Frame, which takes the edited frame on OK.
bool kboEditFrame(TkboFrame& frame, QWidget* parent = nullptr);
// The designer's frame dialog on a TkboFrame; anything else opens nothing.
bool kboOpenFrameEditor(TkboCustomDesigner& designer, TObject* object);
