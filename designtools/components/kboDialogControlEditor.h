// A dialog control's double click opens its click handler in the script,
// creating the handler first when the control has none.
#pragma once

#include "model/propedit/kboPropertyEditor.h"

class TkboDialogControlEditor : public TkboComponentEditor {
  KBO_CLASS(TkboDialogControlEditor, TkboComponentEditor)
 public:
  bool HasEditor() const override { return true; }
  // True when a handler was named (the control changed); the code page
  // shows with the caret in the handler's body.
  bool Edit() override;
};
