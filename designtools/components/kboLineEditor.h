// The context-menu items of lines: diagonal and stretch, then the view items.
#pragma once

#include "designtools/components/kboViewEditor.h"

class TkboLineEditor : public TkboViewEditor {
  KBO_CLASS(TkboLineEditor, TkboViewEditor)
 public:
  // Diagonal and Stretch only for a report line; any selection.
  void GetMenuItems() override;
  // The view items, then Diagonal (0) or Stretch (1) on every unprotected
  // selected line; true when such a line is selected.
  bool Execute(int tag, bool checked) override;
};
