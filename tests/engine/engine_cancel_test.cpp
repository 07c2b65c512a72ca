// A long run stops within a second of processor time after it is asked to,
// attended or not: a script's endless loop in the main block or in an event,
// and a data band of a huge row count, cancelled by the report's Terminated
// (another thread, as a host's stop button), by the Cancel of the preview or
// of the progress window (a click the event loop delivers), or by SIGINT to
// the process; and the unattended program, sent SIGINT or SIGTERM, ends in
// order.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "platform/kernel/kboInterrupt.h"
#include "platform/kernel/kboScopeGuard.h"
#include "tests/cancel_after.h"
#include "tests/engine/engine_fixture.h"
#include "tests/report_cancels.h"
#include "tests/resource_use.h"

namespace {

enum class Loop { MainBlock, Event, RowCount };
enum class Stop { Terminated, PreviewCancel, ProgressCancel, Signal };

struct CancelRow {
  const char* Name;
  Loop What;
  Stop How;
  bool Unattended;
  // Whether PrepareReport answers true: a run stopped in the engine keeps
  // the pages it made, as a user's Cancel in the preview does; one stopped
  // before the engine or by a signal does not.
  bool Prepared;
  // What the run's errors say; empty for none (a user's stop says nothing).
  const char* Error;
};

void PrintTo(const CancelRow& row, std::ostream* os) { *os << row.Name; }

constexpr const char* kStopped = "Stopped on request (SIGINT): the report was not finished.";

class EngineCancel : public EngineTest, public ::testing::WithParamInterface<CancelRow> {};

TEST_P(EngineCancel, ARunStopsWithinASecondOfTheCancel) {
  const CancelRow& row = GetParam();
  auto* master = AddBand<TkboMasterData>(page, QStringLiteral("Master1"), 40, 20);
  AddMemo(master, QStringLiteral("Memo1"), QStringLiteral("row [Line]"));
  report->SetScriptLanguage(QStringLiteral("PascalScript"));
  switch (row.What) {
    case Loop::MainBlock:
      master->SetRowCount(1);
      report->GetScriptText()->SetText(QStringLiteral("begin\n  while True do ;\nend."));
      break;
    case Loop::Event:
      master->SetRowCount(1);
      master->OnBeforePrint = QStringLiteral("MasterBefore");
      report->GetScriptText()->SetText(
          QStringLiteral("var n: Integer;\nprocedure MasterBefore(Sender: TkboComponent);\n"
                         "begin\n  repeat n := n + 1 until n < 0;\nend;\nbegin\nend."));
      break;
    case Loop::RowCount:
      // Some 10 pages a thousand rows: the engine's page limit lies far beyond.
      master->SetRowCount(2000000000);
      break;
  }
  report->EngineOptions()->SetUnattended(row.Unattended);
  // The progress window of a run, whose Cancel the user clicks.
  report->SetOldStyleProgress(row.How == Stop::ProgressCancel);
  if (row.How == Stop::Signal) kbo::InstallInterruptHandlers();
  const kbo::ScopeGuard restore([] {
    kbo::RestoreInterruptHandlers();
    kbo::ClearInterrupt();
  });
  std::function<void()> cancel;
  switch (row.How) {
    case Stop::Terminated:
      cancel = [this] { report->SetTerminated(true); };
      break;
    case Stop::PreviewCancel:
      // The preview's Cancel: a click the window's event loop delivers.
      cancel = [this] {
        QMetaObject::invokeMethod(
            qApp, [this] { report->SetTerminated(true); }, Qt::QueuedConnection);
      };
      break;
    case Stop::ProgressCancel:
      cancel = kbotest::ProgressWindowCancel(report.get());
      break;
    case Stop::Signal:
      cancel = kbotest::InterruptSignal();
      break;
  }

  bool prepared = true;
  const kbotest::TCancelCost cost =
      kbotest::CancelWhileRunning(0.3, cancel, [&] { prepared = report->PrepareReport(); });
  ASSERT_TRUE(cost.Fired) << "the run ended before the cancel";
  RecordProperty("CpuAfterCancel", std::to_string(cost.CpuAfterCancel));
  const double bound = TResourceUse::Sanitized() ? 2.0 : 1.0;
  EXPECT_LE(cost.CpuAfterCancel, bound);
  EXPECT_EQ(prepared, row.Prepared);
  EXPECT_EQ(Errors().join(u' ').toStdString(), row.Error);
}

INSTANTIATE_TEST_SUITE_P(
    EachLoop, EngineCancel,
    ::testing::Values(
        CancelRow{"MainBlockUnattendedTerminated", Loop::MainBlock, Stop::Terminated, true, false, ""},
        CancelRow{"MainBlockPreviewCancel", Loop::MainBlock, Stop::PreviewCancel, false, false, ""},
        CancelRow{"MainBlockUnattendedSignal", Loop::MainBlock, Stop::Signal, true, false, kStopped},
        CancelRow{"EventUnattendedTerminated", Loop::Event, Stop::Terminated, true, true, ""},
        CancelRow{"EventProgressCancel", Loop::Event, Stop::ProgressCancel, false, true, ""},
        CancelRow{"RowCountUnattendedTerminated", Loop::RowCount, Stop::Terminated, true, true, ""},
        CancelRow{"RowCountProgressCancel", Loop::RowCount, Stop::ProgressCancel, false, true, ""},
        CancelRow{"RowCountUnattendedSignal", Loop::RowCount, Stop::Signal, true, false, kStopped}),
    [](const ::testing::TestParamInfo<CancelRow>& row) { return std::string(row.param.Name); });

// The processor seconds a running child used so far, from /proc.
double ChildCpuSeconds(pid_t pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return 0;
  // The fields after the command's closing parenthesis; utime and stime are
  // the 14th and 15th of the line.
  const QByteArray line = stat.readAll();
  const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
  if (fields.size() < 13) return 0;
  return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

struct SignalRow {
  const char* Name;
  int Signal;
  const char* Said;
};

void PrintTo(const SignalRow& row, std::ostream* os) { *os << row.Name; }

class UnattendedProgram : public EngineTest, public ::testing::WithParamInterface<SignalRow> {};

// The unattended program, sent a signal while its script loops, ends in
// order within a second of processor time: the reason on stderr and the
// shell's code for the signal, not a death by the signal.
TEST_P(UnattendedProgram, ASignalEndsItInOrderWithinASecond) {
  const SignalRow& row = GetParam();
  QTemporaryDir dir;
  const QString templateFile = dir.filePath(QStringLiteral("endless.kbt"));
  const QString errorFile = dir.filePath(QStringLiteral("stderr.txt"));
  AddBand<TkboMasterData>(page, QStringLiteral("Master1"), 40, 20)->SetRowCount(1);
  report->SetScriptLanguage(QStringLiteral("PascalScript"));
  report->GetScriptText()->SetText(QStringLiteral("begin\n  while True do ;\nend."));
  report->SaveToFile(templateFile);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const QByteArray errorPath = errorFile.toLocal8Bit();
  posix_spawn_file_actions_addopen(&actions, 2, errorPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const QByteArray program = KBO_PREPARE_DRIVER, argument = templateFile.toLocal8Bit();
  char* const argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(argument.constData()),
                        nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);

  // Once it is busy in the loop (start-up and the load take less).
  const double busy = TResourceUse::Sanitized() ? 3.0 : 1.0;
  int status = 0;
  bool ended = false;
  while (ChildCpuSeconds(pid) < busy) {
    if (waitpid(pid, &status, WNOHANG) == pid) {
      ended = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_FALSE(ended) << "the program ended before the signal";
  const double atSignal = ChildCpuSeconds(pid);
  kill(pid, row.Signal);
  rusage usage{};
  ASSERT_EQ(wait4(pid, &status, 0, &usage), pid);
  const double total = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  RecordProperty("CpuAfterSignal", std::to_string(total - atSignal));
  EXPECT_LE(total - atSignal, TResourceUse::Sanitized() ? 2.0 : 1.0);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 128 + row.Signal);
  QFile said(errorFile);
  ASSERT_TRUE(said.open(QIODevice::ReadOnly));
  // Its last word; Qt may have said something at the start.
  EXPECT_EQ(said.readAll().trimmed().split('\n').last().toStdString(), row.Said);
}

INSTANTIATE_TEST_SUITE_P(EachSignal, UnattendedProgram,
                         ::testing::Values(SignalRow{"Interrupt", SIGINT, "Stopped on request (SIGINT)"},
                                           SignalRow{"Terminate", SIGTERM, "Stopped on request (SIGTERM)"}),
                         [](const ::testing::TestParamInfo<SignalRow>& row) {
                           return std::string(row.param.Name);
                         });

}  // namespace
