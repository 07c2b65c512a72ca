// The context-menu items of text objects: display format, hyperlink,
// clearing, the text options and the stretch modes, then the view items.
// Each applies to every selected text object that is not protected.
#pragma once

#include "designtools/components/kboViewEditor.h"

class TkboCustomMemoEditor : public TkboViewEditor {
  KBO_CLASS(TkboCustomMemoEditor, TkboViewEditor)
 public:
  // The items' tags, beside the view items'.
  static constexpr int TagFormat = 1;
  static constexpr int TagClear = 2;
  static constexpr int TagAutoWidth = 3;
  static constexpr int TagWordWrap = 4;
  static constexpr int TagSuppress = 5;
  static constexpr int TagHideZeros = 6;
  static constexpr int TagExpressions = 7;
  static constexpr int TagHTMLTags = 8;
  static constexpr int TagStretch = 40;
  static constexpr int TagStretchToMax = 41;

  void GetMenuItems() override;
  // The view items first; tag 1 opens the display-format dialog on a copy
  // of the component and, after OK, gives its formats to every unprotected
  // selected text object. Any item reports a change when such an object is
  // selected, except a cancelled dialog.
  bool Execute(int tag, bool checked) override;

 private:
  bool RunFormatDialog(kbo::Owned<TkboView>& edited);
};
