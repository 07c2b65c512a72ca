// The context-menu items every drawable object shares: its shift mode,
// visibility and printing, and the hyperlink dialog's result. An item is
// offered from the object the menu was opened for and applied to every
// selected view that is not protected (kboMenuMayModify).
#pragma once

#include "model/propedit/kboPropertyEditor.h"

class TkboComponent;
class TkboView;

class TkboViewEditor : public TkboComponentEditor {
  KBO_CLASS(TkboViewEditor, TkboComponentEditor)
 public:
  // The items' tags.
  static constexpr int TagHyperlink = 50;
  static constexpr int TagShift = 51;
  static constexpr int TagShiftOver = 52;
  static constexpr int TagVisible = 53;
  static constexpr int TagPrintable = 54;

  void GetMenuItems() override;
  // Tag 50 opens the hyperlink dialog on a copy of the component and, after
  // OK, gives every unprotected selected view the edited link; 51 to 54 set
  // the shift mode, visibility or printing from Checked. True when a view changed.
  bool Execute(int tag, bool checked) override;

 protected:
  // A copy of the component, of its own class and without an owner, for a
  // dialog to edit: the dialog never writes into a protected object.
  kbo::Owned<TkboView> ComponentCopy() const;
  // The menu item of a resource key.
  void AddKeyItem(const char* key, int tag, bool checked);

 private:
  bool RunHyperlinkDialog(kbo::Owned<TkboView>& edited);
};

// Makes View look like a clickable link: the hand cursor and, for a text
// object, a navy underlined font.
void kboShowAsLink(TkboView& view);
