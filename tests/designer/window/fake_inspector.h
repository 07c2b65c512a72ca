// An inspector for the designer's window tests: it shows nothing and
// counts the refreshes and commits asked of it.
#pragma once

#include "designer/seams/kboToolWindows.h"

class FakeInspector : public TkboCustomInspector {
 public:
  using TkboCustomInspector::TkboCustomInspector;
  void SetObjects(const QList<TObject*>&) override {}
  void SetSelectedObjects(const QList<TObject*>&) override {}
  void UpdateProperties() override { ++Updates; }
  void FormDeactivate() override { ++Commits; }
  void SetItemIndex(int) override {}
  int ItemIndex() const override { return 0; }
  void Lock() override {}
  void Unlock() override {}
  void SetColor(TColor) override {}
  int SplitPos() const override { return 0; }
  void SetSplitPos(int) override {}
  int Split1Pos() const override { return 0; }
  void SetSplit1Pos(int) override {}
  int Updates = 0, Commits = 0;
};
