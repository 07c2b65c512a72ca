// An object inspector for the window's tests: every operation does nothing,
// and a test overrides those it watches.
#pragma once

#include "designer/seams/kboToolWindows.h"

class TestInspector : public TkboCustomInspector {
 public:
  using TkboCustomInspector::TkboCustomInspector;
  void SetObjects(const QList<TObject*>&) override {}
  void SetSelectedObjects(const QList<TObject*>&) override {}
  void UpdateProperties() override {}
  void FormDeactivate() override {}
  void SetItemIndex(int) override {}
  int ItemIndex() const override { return 0; }
  void Lock() override {}
  void Unlock() override {}
  void SetColor(TColor) override {}
  int SplitPos() const override { return 0; }
  void SetSplitPos(int) override {}
  int Split1Pos() const override { return 0; }
  void SetSplit1Pos(int) override {}
};

// One that counts the refreshes and commits asked of it.
class FakeInspector : public TestInspector {
 public:
  using TestInspector::TestInspector;
  void UpdateProperties() override { ++Updates; }
  void FormDeactivate() override { ++Commits; }
  int Updates = 0, Commits = 0;
};
