// The component editors of the bands. Their items act on the first selected
// object only, and are offered only while at most one object is selected.
// Choosing one reports a change for any tag, so the designer snapshots.
#pragma once

#include <span>

#include "designtools/components/kboCheckItems.h"
#include "model/propedit/kboPropertyEditor.h"

// The items every band offers, by its band number: Stretch, Allow Split,
// Keep Child Together, Print Child If Invisible and Start New Page.
class TkboBandEditor : public TkboComponentEditor {
  KBO_CLASS(TkboBandEditor, TkboComponentEditor)
 public:
  void GetMenuItems() override;
  bool Execute(int tag, bool checked) override;

 protected:
  // The items of the band's own class, after the band items.
  virtual std::span<const TkboCheckItem> OwnItems() const { return {}; }
};

class TkboDataBandEditor : public TkboBandEditor {
  KBO_CLASS(TkboDataBandEditor, TkboBandEditor)
 public:
  bool HasEditor() const override { return true; }
  // The data band dialog.
  bool Edit() override;

 protected:
  // The keep-together items only for a band that is not vertical.
  std::span<const TkboCheckItem> OwnItems() const override;
};

class TkboHeaderEditor : public TkboBandEditor {
  KBO_CLASS(TkboHeaderEditor, TkboBandEditor)
 protected:
  std::span<const TkboCheckItem> OwnItems() const override;
};

class TkboPageHeaderEditor : public TkboBandEditor {
  KBO_CLASS(TkboPageHeaderEditor, TkboBandEditor)
 protected:
  std::span<const TkboCheckItem> OwnItems() const override;
};

class TkboGroupHeaderEditor : public TkboBandEditor {
  KBO_CLASS(TkboGroupHeaderEditor, TkboBandEditor)
 public:
  bool HasEditor() const override { return true; }
  // The group dialog.
  bool Edit() override;
  // Resetting page numbers needs a page of its own: switching it on
  // switches Start New Page on too (switching it off leaves that alone).
  bool Execute(int tag, bool checked) override;

 protected:
  std::span<const TkboCheckItem> OwnItems() const override;
};

// Only Stretch, which a column header shares with every band.
class TkboColumnHeaderEditor : public TkboBandEditor {
  KBO_CLASS(TkboColumnHeaderEditor, TkboBandEditor)
 public:
  void GetMenuItems() override;
  bool Execute(int tag, bool checked) override;
};

// Column footers and overlays offer nothing.
class TkboColumnFooterEditor : public TkboBandEditor {
  KBO_CLASS(TkboColumnFooterEditor, TkboBandEditor)
 public:
  void GetMenuItems() override {}
  bool Execute(int, bool) override { return false; }
};

class TkboOverlayEditor : public TkboBandEditor {
  KBO_CLASS(TkboOverlayEditor, TkboBandEditor)
 public:
  void GetMenuItems() override {}
  bool Execute(int, bool) override { return false; }
};

// The page footer's first and last page items, without the band items.
class TkboPageFooterEditor : public TkboComponentEditor {
  KBO_CLASS(TkboPageFooterEditor, TkboComponentEditor)
 public:
  void GetMenuItems() override;
  bool Execute(int tag, bool checked) override;
};
