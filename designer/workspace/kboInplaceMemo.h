// The editor that opens over a text object on the page, so that its text is
// typed in place. It grows with what is typed, never shrinks, and writes the
// text (and a grown size) back only when the text changed.
#pragma once

#include <QPlainTextEdit>

#include "platform/kernel/kboWeak.h"

class TkboCustomMemoView;
class TkboDesignerWorkspace;

class TInplaceMemo : public QPlainTextEdit {
 public:
  explicit TInplaceMemo(TkboDesignerWorkspace* workspace);

  TkboDesignerWorkspace* Workspace() const { return FWorkspace; }
  TkboCustomMemoView* EditedObject() const { return FEditedObject.get(); }
  int StartWidth() const { return FStartWidth; }
  int StartHeight() const { return FStartHeight; }

  void Edit(TkboCustomMemoView* view);
  // Closes, storing the text when it was changed.
  void EndEdit();
  // Closes without storing.
  void Discard();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Grow();
  void Close();

  TkboDesignerWorkspace* FWorkspace;
  // Null once an undo, a reload or a script run freed it.
  kbo::Weak<TkboCustomMemoView> FEditedObject;
  QString FStartText;
  int FStartWidth = 0, FStartHeight = 0;
  // The font's height at the workspace's scale: negative for a character
  // height.
  int FFontHeight = 0;
};

// Makes the workspace's editor and gives the model its open, store and
// discard hooks.
void kboInstallInplaceEditor(TkboDesignerWorkspace* workspace);
