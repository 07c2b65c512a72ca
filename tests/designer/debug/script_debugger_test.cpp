// The debugger's commands on a script that reports a fixed list of lines,
// with a user pressing buttons at each pause.
#include <gtest/gtest.h>

#include <QTimer>
#include <algorithm>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "designer/debug/kboScriptDebugger.h"
#include "platform/kernel/kboStringList.h"
#include "script/core/zq_iinterpreter.h"
#include "tests/designer/window/null_syntax_memo.h"

namespace {

// Breakpoints as the code editor keeps them: entries per line, the first
// one's condition counting.
class MarksMemo : public NullSyntaxMemo {
 public:
  QPoint GetPos() const override { return Caret; }
  void SetPos(int x, int y) override { Caret = {x, y}; }
  int ActiveLine() const override { return Active; }
  void SetActiveLine(int line) override { Active = line; }
  bool IsBreakPoint(int line) const override { return At(line) != Marks.end(); }
  // Appends without looking for an entry of the same line, so a user's breakpoint and a
  // run-to-cursor entry can share a line.
  void AddBreakPoint(int line, const QString& condition) override { Marks.push_back({line, condition}); }
  void DeleteBreakPoint(int line) override {
    // Erases the first entry of the line alone; a second one keeps the line a breakpoint.
    if (auto it = At(line); it != Marks.end()) Marks.erase(it);
  }
  void ToggleBreakPoint(int line, const QString& condition) override {
    if (IsBreakPoint(line))
      DeleteBreakPoint(line);
    else
      AddBreakPoint(line, condition);
  }
  QString GetBreakPointCondition(int line) const override {
    const auto it = At(line);
    // An empty text means either no entry or an entry without a condition; IsBreakPoint tells the
    // two apart.
    return it == Marks.end() ? QString() : it->second;
  }
  int BreakPointCount() const override { return int(Marks.size()); }
  void DeleteF4BreakPoints(int line) override {
    std::erase_if(Marks,
                  [line](const auto& m) { return m.second == u"F4" && (line == 0 || m.first == line); });
  }
  // A line that was never written reads as not executable; the contains test comes first because
  // at throws for a missing key.
  bool IsExecutableLine(int line) const override { return Executable.contains(line) && Executable.at(line); }
  void SetExecutableLine(int line, bool value) override {
    Executable[line] = value;
    // Counts writes and not changes, so drawing ten lines twice gives 20 though the marks stay the
    // same.
    ++ExecutableWrites;
  }
  int F4Count() const {
    return int(std::count_if(Marks.begin(), Marks.end(), [](const auto& m) { return m.second == u"F4"; }));
  }

  std::vector<std::pair<int, QString>> Marks;
  std::map<int, bool> Executable;
  int ExecutableWrites = 0;
  QPoint Caret{1, 1};
  int Active = -1;

 private:
  using Entries = std::vector<std::pair<int, QString>>;
  Entries::const_iterator At(int line) const {
    return std::find_if(Marks.begin(), Marks.end(), [line](const auto& m) { return m.first == line; });
  }
  Entries::iterator At(int line) {
    return std::find_if(Marks.begin(), Marks.end(), [line](const auto& m) { return m.first == line; });
  }
};

// CursorOn6 moves the caret to line 6 and runs to it.
enum class Press { Run, Step, RunToCursor, CursorOn6, Stop };

// Runs the debugger without an event loop, all in nested calls: Do presses a button, the debugger
// calls Preview, which hands lines to RunLine, and at a pause the debugger calls Wait from inside
// that RunLine. Wait takes the next press from Presses and gives it to Do, and its return lets the
// run go on. The log fields are read after the run.
class ScriptDebuggerTest : public ::testing::Test {
 protected:
  // A script of ten lines whose statements sit on lines 2 to 6; a run
  // reports Executed in order, until it is terminated.
  void SetUp() override {
    Script = kbo::Create<TzqScript>(nullptr);
    TStringList lines;
    for (int i = 0; i < 10; ++i) lines.Add(QString());
    Script->SetLines(&lines);
    for (int line = 2; line <= 6; ++line)
      Script->AddExecutableLine(QString(), QStringLiteral("%1:3").arg(line));
    TkboScriptDebugger::THost host;
    host.Preview = [this] {
      ++Runs;
      // A stopped run leaves Terminated set, and without this reset the next run on the same
      // Script would end before its first line.
      Script->Terminated = false;
      for (int line : Executed) {
        // Tested before the count, so Reached is the number of lines handed to RunLine: a stop at
        // the first pause gives 1.
        if (Script->Terminated) break;
        ++Reached;
        Script->RunLine(Unit, QStringLiteral("%1:3").arg(line));
      }
    };
    host.TerminateReport = [this] { ReportTerminated = true; };
    host.RunningChanged = [this](bool running) { RunningLog.push_back(running); };
    host.ShowPaused = [this] {
      ++Shown;
      // The returned function undoes the showing; the debugger calls it when the pause is over, so
      // Restored should match Shown.
      return std::function<void()>([this] { ++Restored; });
    };
    host.RefreshWatches = [this] { WatchesAt.push_back(Memo.ActiveLine()); };
    host.Wait = [this] {
      Pauses.push_back(Memo.ActiveLine());
      F4AtPause.push_back(Memo.F4Count());
      ReadOnlyAtPause.push_back(Memo.ReadOnly);
      ASSERT_TRUE(Debugger->Paused());
      // A failed ASSERT returns from this lambda, which keeps front and pop_front off an empty
      // deque and lets the run continue.
      ASSERT_FALSE(Presses.empty()) << "paused at line " << Memo.ActiveLine() << " with no press left";
      const Press press = Presses.front();
      Presses.pop_front();
      Do(press);
    };
    Debugger = std::make_unique<TkboScriptDebugger>(Memo, *Script, host);
  }
  void TearDown() override {
    // The debugger was built on a reference to Script, so it goes first.
    Debugger.reset();
    TObject::Free(Script);
  }
  void Do(Press press) {
    switch (press) {
      case Press::Run:
        Debugger->RunScriptBClick(false);
        break;
      case Press::Step:
        Debugger->RunScriptBClick(true);
        break;
      case Press::RunToCursor:
        Debugger->RunToCursorBClick();
        break;
      case Press::CursorOn6:
        Memo.Caret = {1, 6};
        Debugger->RunToCursorBClick();
        break;
      case Press::Stop:
        Debugger->StopScriptBClick();
        break;
    }
  }
  // Starts a run with Start; Then answers the pauses in turn.
  std::vector<int> Run(Press start, std::deque<Press> then) {
    // Pauses starts afresh so that a second Run in a test returns its own lines; counters such as
    // Reached and Shown add up over the runs.
    Pauses.clear();
    Presses = std::move(then);
    // Returns when the whole run is over, pauses included, so the checks below see the debugger
    // idle again.
    Do(start);
    EXPECT_TRUE(Presses.empty());
    EXPECT_FALSE(Debugger->Running());
    EXPECT_FALSE(Debugger->Paused());
    EXPECT_EQ(Memo.ActiveLine(), -1);
    // A run-to-cursor entry must not outlive its run, even if its line was never reached.
    EXPECT_EQ(Memo.F4Count(), 0);
    return Pauses;
  }

  MarksMemo Memo;
  TzqScript* Script = nullptr;
  std::unique_ptr<TkboScriptDebugger> Debugger;
  std::vector<int> Executed{2, 3, 4, 3, 4, 6};
  std::deque<Press> Presses;
  QString Unit;
  std::vector<int> Pauses, WatchesAt, F4AtPause;
  std::vector<bool> RunningLog, ReadOnlyAtPause;
  int Runs = 0, Reached = 0, Shown = 0, Restored = 0;
  bool ReportTerminated = false;
};

using Lines = std::vector<int>;

TEST_F(ScriptDebuggerTest, RunWithoutBreakpointsRunsToTheEndUnhooked) {
  EXPECT_EQ(Run(Press::Run, {}), Lines{});
  EXPECT_EQ(Reached, 6);
  EXPECT_FALSE(Script->OnRunLine());
  EXPECT_EQ(RunningLog, (std::vector<bool>{true, false}));
}

TEST_F(ScriptDebuggerTest, TraceIntoPausesAtEveryStatementUntilRun) {
  EXPECT_EQ(Run(Press::Step, {Press::Step, Press::Step, Press::Run}), (Lines{2, 3, 4}));
  EXPECT_EQ(Reached, 6);
  // Each pause shows the line, refreshes the watches and is undone after.
  EXPECT_EQ(WatchesAt, (Lines{2, 3, 4}));
  EXPECT_EQ(Shown, 3);
  EXPECT_EQ(Restored, 3);
  EXPECT_EQ(Memo.Caret, QPoint(3, 4));
}

TEST_F(ScriptDebuggerTest, RunPausesAtBreakpointsOnly) {
  Memo.AddBreakPoint(4, QString());
  EXPECT_EQ(Run(Press::Run, {Press::Run, Press::Run}), (Lines{4, 4}));
  // Trace Into from a breakpoint steps on, and Run drops the stepping.
  EXPECT_EQ(Run(Press::Run, {Press::Step, Press::Run, Press::Run}), (Lines{4, 3, 4}));
}

// The text shown while paused is the program that runs: no edit reaches it.
TEST_F(ScriptDebuggerTest, TheEditorIsReadOnlyWhilePausedOnly) {
  Memo.AddBreakPoint(4, QString());
  EXPECT_EQ(Run(Press::Step, {Press::Run, Press::Run, Press::Run}), (Lines{2, 4, 4}));
  EXPECT_EQ(ReadOnlyAtPause, (std::vector<bool>{true, true, true}));
  EXPECT_FALSE(Memo.ReadOnly);
}

TEST_F(ScriptDebuggerTest, ExecutableMarksAreDrawnAtTheFirstPauseOnly) {
  Run(Press::Step, {Press::Step, Press::Step, Press::Run});
  // Ten writes for three pauses: one for each line of the script, executable or not.
  EXPECT_EQ(Memo.ExecutableWrites, 10);
  for (int line = 1; line <= 10; ++line)
    EXPECT_EQ(Memo.IsExecutableLine(line), line >= 2 && line <= 6) << line;
  EXPECT_FALSE(Debugger->FirstLine());
  // A new run draws them again, once.
  Run(Press::Step, {Press::Run});
  EXPECT_EQ(Memo.ExecutableWrites, 20);
}

TEST_F(ScriptDebuggerTest, RunToCursorOnALineNeverReachedRunsToTheEnd) {
  Memo.Caret = {1, 9};
  EXPECT_EQ(Run(Press::RunToCursor, {}), Lines{});
  EXPECT_EQ(Reached, 6);
  EXPECT_TRUE(Memo.Marks.empty());
}

TEST_F(ScriptDebuggerTest, RunToCursorOnABreakpointLineDropsItsF4AtThePause) {
  // The user's breakpoint stays; the run-to-cursor entry beside it goes.
  Memo.AddBreakPoint(4, QString());
  Memo.Caret = {1, 4};
  EXPECT_EQ(Run(Press::RunToCursor, {Press::Run, Press::Run}), (Lines{4, 4}));
  // Zero while still paused shows that the entry goes before Wait and not at the end of the run.
  // The second pause at 4 comes from the user's breakpoint.
  EXPECT_EQ(F4AtPause, (Lines{0, 0}));
  ASSERT_EQ(Memo.Marks.size(), 1u);
  EXPECT_EQ(Memo.Marks[0], (std::pair<int, QString>{4, QString()}));
}

TEST_F(ScriptDebuggerTest, RunToCursorWhilePausedResumesWithoutStepping) {
  // From the pause at 2 the run passes 3, 4, 3 and 4 and stops at 6. With stepping still on it
  // would pause at 3.
  EXPECT_EQ(Run(Press::Step, {Press::CursorOn6, Press::Run}), (Lines{2, 6}));
  EXPECT_EQ(Reached, 6);
  EXPECT_FALSE(Debugger->Step());
}

TEST_F(ScriptDebuggerTest, StepIsClearedByARunThatStartsWithRun) {
  Memo.AddBreakPoint(6, QString());
  // A single-step run terminated at its first statement.
  EXPECT_EQ(Run(Press::Step, {Press::Stop}), Lines{2});
  EXPECT_TRUE(ReportTerminated);
  EXPECT_EQ(Reached, 1);
  // Stopping leaves the stepping flag set, so the next run has to clear it; otherwise it would
  // pause at 2 before reaching 6.
  EXPECT_TRUE(Debugger->Step());
  // Run with breakpoints then stops at the breakpoint only.
  EXPECT_EQ(Run(Press::Run, {Press::Run}), Lines{6});
}

TEST_F(ScriptDebuggerTest, TraceIntoFromIdleWithBreakpointsSingleSteps) {
  Memo.AddBreakPoint(6, QString());
  EXPECT_EQ(Run(Press::Run, {Press::Run}), Lines{6});
  EXPECT_EQ(Run(Press::Step, {Press::Step, Press::Run, Press::Run}), (Lines{2, 3, 6}));
}

TEST_F(ScriptDebuggerTest, TerminateWhilePausedEndsTheLoopAndTheRun) {
  // The real nested event loop: the user's press arrives as an event.
  TkboScriptDebugger::THost host;
  host.Preview = [this] {
    Script->Terminated = false;
    for (int line : Executed) {
      if (Script->Terminated) break;
      ++Reached;
      Script->RunLine(QString(), QStringLiteral("%1:1").arg(line));
    }
  };
  host.TerminateReport = [this] { ReportTerminated = true; };
  host.RefreshWatches = [this] {
    // A zero timer fires from the event loop, so the stop comes after RefreshWatches has returned,
    // while the debugger waits.
    QTimer::singleShot(0, [this] {
      EXPECT_TRUE(Debugger->Paused());
      Debugger->StopScriptBClick();
    });
  };
  Debugger = std::make_unique<TkboScriptDebugger>(Memo, *Script, host);
  Debugger->RunScriptBClick(true);
  EXPECT_EQ(Reached, 1);
  EXPECT_TRUE(ReportTerminated);
  EXPECT_FALSE(Debugger->Running());
  EXPECT_FALSE(Debugger->Paused());
  EXPECT_FALSE(Script->OnRunLine());
}

// Showing a pause may run the event loop, and with it a script of the run's
// windows: its lines do not pause again.
TEST_F(ScriptDebuggerTest, LinesRunWhileAPauseShowsDoNotPause) {
  TkboScriptDebugger::THost host;
  host.Preview = [this] {
    for (int line : Executed) Script->RunLine(QString(), QStringLiteral("%1:3").arg(line));
  };
  bool ranInside = false;
  host.ShowPaused = [this, &ranInside] {
    if (!std::exchange(ranInside, true)) Script->RunLine(QString(), QStringLiteral("5:3"));
    return std::function<void()>();
  };
  host.Wait = [this] {
    Pauses.push_back(Memo.ActiveLine());
    Debugger->RunScriptBClick(true);
  };
  Debugger = std::make_unique<TkboScriptDebugger>(Memo, *Script, host);
  Debugger->RunScriptBClick(true);
  EXPECT_TRUE(ranInside);
  EXPECT_EQ(Pauses, (Lines{2, 3, 4, 3, 4, 6}));
}

TEST_F(ScriptDebuggerTest, LinesOfOtherUnitsNeverPause) {
  // Breakpoints and stepping belong to the script whose unit name is empty, so neither the mark on
  // 3 nor the step start stops a line of UNIT1.
  Unit = QStringLiteral("UNIT1");
  Memo.AddBreakPoint(3, QString());
  EXPECT_EQ(Run(Press::Step, {}), Lines{});
  EXPECT_EQ(Reached, 6);
}

TEST_F(ScriptDebuggerTest, ToggleBreakpointOnTheCaretLine) {
  // The caret is at x 5, y 7, and the breakpoint goes by y.
  Memo.Caret = {5, 7};
  Debugger->BreakPointBClick();
  EXPECT_TRUE(Memo.IsBreakPoint(7));
  Debugger->BreakPointBClick();
  EXPECT_FALSE(Memo.IsBreakPoint(7));
}

}  // namespace

namespace {

TEST(DebugKeysTest, KeysAsTheCodePageAndTheModifiersAllow) {
  using enum TkboDebugCommand;
  const Qt::KeyboardModifiers none = Qt::NoModifier, ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier,
                              alt = Qt::AltModifier, ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
  // Each row is a key, its modifiers, the OnCode flag and the command expected. F9 runs even with
  // Ctrl, Shift and Alt held, while F2 needs Ctrl by itself: Ctrl with Shift gives dcNone. On
  // code, F7 evaluates with Ctrl but steps with Ctrl and Shift or with Alt. The keypad modifier
  // does not spoil a plain F5.
  const struct {
    int Key;
    Qt::KeyboardModifiers Modifiers;
    bool OnCode;
    TkboDebugCommand Command;
  } cases[] = {
      {Qt::Key_F9, none, false, dcRun},        {Qt::Key_F9, ctrlShift | alt, false, dcRun},
      {Qt::Key_F2, ctrl, false, dcStop},       {Qt::Key_F2, ctrlShift, true, dcNone},
      {Qt::Key_F2, none, true, dcNone},        {Qt::Key_F7, ctrl, true, dcEvaluate},
      {Qt::Key_F7, ctrl, false, dcNone},       {Qt::Key_F7, ctrlShift, true, dcStep},
      {Qt::Key_F7, alt, true, dcStep},         {Qt::Key_F7, none, false, dcNone},
      {Qt::Key_F8, ctrl, true, dcStep},        {Qt::Key_F8, shift, true, dcStep},
      {Qt::Key_F4, none, true, dcRunToCursor}, {Qt::Key_F4, shift, true, dcNone},
      {Qt::Key_F4, none, false, dcNone},       {Qt::Key_F5, none, true, dcToggleBreakPoint},
      {Qt::Key_F5, ctrl, true, dcNone},        {Qt::Key_F5, Qt::KeypadModifier, true, dcToggleBreakPoint},
  };
  for (const auto& c : cases)
    EXPECT_EQ(kboDebugKeyCommand(c.Key, c.Modifiers, c.OnCode), c.Command)
        << c.Key << " " << int(c.Modifiers) << " " << c.OnCode;
}

}  // namespace
