// Revert to inherited: an object that comes from the parent report takes the
// parent's values again, alone or with its children (the two items of the
// page's popup menu).
#pragma once

class TkboDesignerCore;
class TkboDesignerViews;

class TkboRevertCommands {
 public:
  TkboRevertCommands(TkboDesignerCore& core, TkboDesignerViews& views);
  TkboRevertCommands(const TkboRevertCommands&) = delete;
  TkboRevertCommands& operator=(const TkboRevertCommands&) = delete;

  // Once, when the window is made, before the page's popup menu: the two
  // items, hidden until an inherited object is selected.
  void Connect();
  // Each inherited selected object takes its parent report's values again,
  // with its children for RevertInheritedChildMI; true when one did.
  bool RevertInherited(bool withChildren);

 private:
  TkboDesignerCore& FCore;
  TkboDesignerViews& FViews;
};
