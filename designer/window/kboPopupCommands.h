// The workspace's context menu: edit, child band, the selected object's
// component editor commands, clipboard, selection, drawing order, tab order
// and revert. The component editor's commands are rebuilt between the
// markers SepMI12 and SepMI8 each time the menu opens, so none of an
// earlier opening stays.
#pragma once

class QMenu;
class TkboDesignerCore;
class TkboDesignerViews;

class TkboPopupCommands {
 public:
  TkboPopupCommands(TkboDesignerCore& core, TkboDesignerViews& views);
  TkboPopupCommands(const TkboPopupCommands&) = delete;
  TkboPopupCommands& operator=(const TkboPopupCommands&) = delete;

  // Once, when the window is made, after the revert commands.
  void CreatePagePopup();
  QMenu* PagePopup() const { return FPagePopup; }
  void PagePopupPopup();

 private:
  void RunComponentEditorItem(int tag, bool checked);

  TkboDesignerCore& FCore;
  TkboDesignerViews& FViews;
  QMenu* FPagePopup = nullptr;
};
