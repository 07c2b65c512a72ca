// The report's side of the preview's mouse: the view's own hook, the host's
// event and the view's script procedure, in that order, and the modified
// flag that comes back from any of them.
#include <gtest/gtest.h>

#include "model/objects/kboMemoView.h"
#include "tests/model/test_doubles.h"

namespace {

// A view whose enter and leave hooks log themselves and may report a change.
class THookedView : public TkboMemoView {
 public:
  using TkboMemoView::TkboMemoView;
  void HandleMouseEnter(TObject*, bool& refresh) override { Hook("hook enter", refresh); }
  void HandleMouseLeave(TObject*, bool& refresh) override { Hook("hook leave", refresh); }
  QStringList* Log = nullptr;
  bool HookModifies = false;

 private:
  // Both hooks end here. The flag is only ever raised: a true value from the caller survives even
  // when HookModifies is false.
  void Hook(const char* what, bool& refresh) {
    *Log << QLatin1String(what);
    refresh = refresh || HookModifies;
  }
};

// The view is created under the report, and TearDown frees the report alone. All handlers write to
// the one log, so its order is the order of the calls.
class ReportMouseEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    report = kbo::Create<TTestReport>(nullptr);
    view = kbo::Create<THookedView>(report);
    view->Log = &log;
    view->OnMouseEnter = QStringLiteral("ViewEnter");
    view->OnMouseLeave = QStringLiteral("ViewLeave");
    view->OnPreviewClick = QStringLiteral("ViewClick");
    view->OnPreviewDblClick = QStringLiteral("ViewDblClick");
    view->OnMouseUp = QStringLiteral("ViewUp");
    report->OnMouseEnter = [this](TkboView*) { log << "host enter"; };
    report->OnMouseLeave = [this](TkboView*) { log << "host leave"; };
    // The flag is logged as it stands on entry, which reveals whether an earlier handler has
    // already changed it.
    report->OnClickObject = [this](TkboView*, TMouseButton, TShiftState, bool& modified) {
      log << QStringLiteral("host click %1").arg(modified);
    };
    report->OnDblClickObject = [this](TkboView*, TMouseButton, TShiftState, bool& modified) {
      log << QStringLiteral("host dblclick %1").arg(modified);
    };
    // Stands in for the script engine: it logs the procedure's name and argument count. The
    // modified flag is the last argument in every call, so changing params.back() works for events
    // of any length.
    report->Answer = [this](const QString& name, std::vector<Variant>& params) {
      log << QStringLiteral("script %1 (%2 arguments)").arg(name).arg(params.size());
      if (scriptModifies) params.back() = Variant(true);
    };
  }
  void TearDown() override { TObject::Free(report); }

  TTestReport* report = nullptr;
  THookedView* view = nullptr;
  QStringList log;
  bool scriptModifies = false;
};

TEST_F(ReportMouseEvents, HandlersRunInOrderAndAnyOfThemMayModify) {
  struct Case {
    const char* Name;
    std::function<void(bool& modified)> Run;
    QStringList Log;
  };
  // Enter and leave run the hook, the host and then the script. For clicks the script comes before
  // the host, and mouse up reaches only the script. A %1 marks the flag the host is expected to
  // see.
  const Case cases[] = {
      {"enter",
       [&](bool& m) { report->DoMouseEnter(view, m); },
       {"hook enter", "host enter", "script ViewEnter (2 arguments)"}},
      {"leave",
       [&](bool& m) { report->DoMouseLeave(view, m); },
       {"hook leave", "host leave", "script ViewLeave (2 arguments)"}},
      {"click",
       [&](bool& m) { report->DoPreviewClick(view, mbLeft, {}, m, false); },
       {"script ViewClick (4 arguments)", "host click %1"}},
      {"double click",
       [&](bool& m) { report->DoPreviewClick(view, mbLeft, {}, m, true); },
       {"script ViewDblClick (4 arguments)", "host dblclick %1"}},
      {"mouse up",
       [&](bool& m) { report->DoMouseUp(view, 3, 4, mbLeft, {}, m); },
       {"script ViewUp (6 arguments)"}},
  };
  for (const Case& c : cases) {
    for (bool modifies : {false, true}) {
      SCOPED_TRACE(std::string(c.Name) + (modifies ? " modifying" : ""));
      log.clear();
      scriptModifies = modifies;
      bool modified = false;
      c.Run(modified);
      // A copy, because the table is const and its %1 is needed again in the second pass. With
      // modifies true, "host dblclick %1" becomes "host dblclick 1"; lines without a placeholder
      // stay as they are.
      QStringList expected = c.Log;
      // The host sees what the script left.
      for (QString& line : expected)
        if (line.contains(u'%')) line = line.arg(modifies);
      EXPECT_EQ(log, expected);
      EXPECT_EQ(modified, modifies);
    }
  }
  // The view's own hook alone may modify too.
  view->HookModifies = true;
  scriptModifies = false;
  // With no script procedure named and a host event that has no flag to set, a change can come
  // only from the hook.
  view->OnMouseEnter.clear();
  bool modified = false;
  report->DoMouseEnter(view, modified);
  EXPECT_TRUE(modified);
}

TEST_F(ReportMouseEvents, ScriptsGetTheViewThePointTheButtonsAndTheTemplatesModifiedFlag) {
  // The report's flag is true and the caller's false, so the two can be told apart in the argument
  // the script receives.
  report->SetModified(true);
  bool modified = false;
  report->DoMouseUp(view, 3, 4, mbRight, TShiftState{ssShift, ssCtrl}, modified);
  EXPECT_TRUE(modified);  // the last argument as the handler left it
  report->DoPreviewClick(view, mbMiddle, TShiftState{ssAlt}, modified, false);
  // Fatal on purpose: the lines below index into Events.
  ASSERT_EQ(report->Events.size(), 2u);
  const auto& up = report->Events[0].Params;
  ASSERT_EQ(up.size(), 6u);
  EXPECT_EQ(up[1].AsInteger(), 3);
  EXPECT_EQ(up[2].AsInteger(), 4);
  EXPECT_EQ(up[3].AsInteger(), int(mbRight));
  EXPECT_EQ(up[4].AsInteger(), 1 + 4);  // shift and ctrl
  EXPECT_TRUE(up[5].AsBoolean());       // the template's flag, not the caller's
  const auto& click = report->Events[1].Params;
  // A click carries no coordinates, so the button sits at index 1 and the shift state at 2,
  // against 3 and 4 for mouse up. Alt alone arrives as 2.
  EXPECT_EQ(click[1].AsInteger(), int(mbMiddle));
  EXPECT_EQ(click[2].AsInteger(), 2);
  EXPECT_TRUE(report->Events[0].RunAlways && report->Events[1].RunAlways);
}

}  // namespace
