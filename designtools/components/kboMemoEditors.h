// The double clicks of text objects: the memo editor for a text, the
// system-text dialog for a system text. Their context menus are the
// text-object items.
#pragma once

#include "designtools/components/kboCustomMemoEditor.h"

// On OK the text is the edited one and the object loses its data field,
// whose value would otherwise replace that text when printed.
class TkboMemoEditor : public TkboCustomMemoEditor {
  KBO_CLASS(TkboMemoEditor, TkboCustomMemoEditor)
 public:
  bool HasEditor() const override { return true; }
  bool Edit() override;
};

class TkboSysMemoEditor : public TkboCustomMemoEditor {
  KBO_CLASS(TkboSysMemoEditor, TkboCustomMemoEditor)
 public:
  bool HasEditor() const override { return true; }
  bool Edit() override;
};
