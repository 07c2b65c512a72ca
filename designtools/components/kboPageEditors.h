// The component editors of pages and of the subreports that embed them.
#pragma once

#include "model/propedit/kboPropertyEditor.h"

// A report page's double click opens the page options, unless the page is
// a subreport's (its paper is the parent page's).
class TkboPageEditor : public TkboComponentEditor {
  KBO_CLASS(TkboPageEditor, TkboComponentEditor)
 public:
  bool HasEditor() const override { return true; }
  bool Edit() override;
};

// A subreport's double click shows its page; that changes nothing, so the
// result is always false.
class TkboSubreportEditor : public TkboComponentEditor {
  KBO_CLASS(TkboSubreportEditor, TkboComponentEditor)
 public:
  bool HasEditor() const override { return true; }
  bool Edit() override;
  // Print On Parent, offered for any selection.
  void GetMenuItems() override;
  bool Execute(int tag, bool checked) override;
};
