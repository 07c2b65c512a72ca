// A picture's double click opens the picture dialog; its context menu
// offers auto size, stretch, centre and aspect ratio, then the view items.
#pragma once

#include "designtools/components/kboViewEditor.h"

class TkboPictureEditor : public TkboViewEditor {
  KBO_CLASS(TkboPictureEditor, TkboViewEditor)
 public:
  bool HasEditor() const override { return true; }
  // On OK the picture goes into the designer's picture cache again, which
  // the undo snapshots refer to by index.
  bool Edit() override;
  void GetMenuItems() override;
  // The view items, then the picture item on every unprotected selected
  // picture; true when such a picture is selected.
  bool Execute(int tag, bool checked) override;
};
