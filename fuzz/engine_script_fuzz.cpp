// The engine under a hostile script: the input is not a template but the
// choices of one (kbofuzz::BuildEngineCase), a page shape built in code and a
// script that makes, links, frees and unlinks objects and calls the engine
// again from the events of what it prints. The report is prepared as the
// viewer prepares one it keeps (kbofuzz::PrepareBounded), on small paper and
// with few pages; then the preview's mouse goes over the views of its first
// page (WalkPreviewMouse), whose events run the script again.
//
// The modal dialogs of a run (a dialog page, a script's form) meet a user
// who works their widgets as the input says (kbofuzz::TDialogUser).
//
// One report serves every input, as a preview shows the same report again:
// its script registers the script library once (45 ms a report under the
// sanitizers, more than the rest of an input), which more than triples the
// rate, and what one run leaves behind for the next is tried too. A
// finding that needs the inputs before it replays with them: the corpus
// and the finding in one process. KBO_FUZZ_NEW_REPORT=1 gives each input a
// new report instead, as the viewer makes one for each file it opens.
//
// With KBO_FUZZ_TEMPLATE set to a file name, each input's template is saved
// there before its run, and the run's errors go to the standard error: a
// finding becomes a template the engine_template target and the engine's
// tests can load. Set to a folder, it gets one template for each input run,
// numbered in turn: a corpus read as scripts.
//
// libFuzzer's mutations act on bytes; a quarter of them here exchange whole
// statements (kbofuzz::SpliceStatement).
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "fuzz/kboFuzz.h"
#include "fuzz/kboFuzzDialogUser.h"
#include "fuzz/kboFuzzEngineCase.h"
#include "fuzz/kboFuzzPrepare.h"
#include "fuzz/kboFuzzStatementSplice.h"
#include "model/bases/kboCustomPreviewPages.h"
#include "tests/data/engine/preview_mouse.h"

namespace {

constexpr qint64 kScriptRunMs = 1000;
constexpr int kScriptMaxPages = 8;

// The run's bound: KBO_FUZZ_RUN_MS, else one second. A finding that came
// near the bound on a loaded machine replays with a longer one.
qint64 RunMs() {
  static const qint64 ms = qEnvironmentVariableIntValue("KBO_FUZZ_RUN_MS");
  return ms > 0 ? ms : kScriptRunMs;
}

// What the first run of a process pays once (the fonts, the barcodes'
// encoders) is paid before the first input, so that the bound measures the
// input alone, in the fuzzer as in a replay: a case with a title, three
// records, a memo with a format and a highlight, and both barcodes.
bool WarmUp() {
  constexpr uint8_t kShape[] = {4, 0, 0, 0, 15, 3};
  const kbo::Owned<TkboReport> report = kbofuzz::NewBoundedReport(kScriptMaxPages);
  kbofuzz::Input input(kShape, sizeof kShape);
  kbofuzz::BuildEngineCase(input, *report);
  kbofuzz::PrepareBounded(*report, 60000, kScriptMaxPages);
  return true;
}

// The report kept from one input to the next, unless each gets a new one.
kbo::Owned<TkboReport>& Kept() {
  // Never freed: the inputs use it up to the last.
  static auto* kept =
      new kbo::Owned<TkboReport>(qEnvironmentVariable("KBO_FUZZ_NEW_REPORT") != QLatin1String("1")
                                     ? kbofuzz::NewBoundedReport(kScriptMaxPages)
                                     : nullptr);
  return *kept;
}

// The report of the next input.
TkboReport& NextReport(kbo::Owned<TkboReport>& fresh) {
  if (Kept()) return *Kept();
  fresh = kbofuzz::NewBoundedReport(kScriptMaxPages);
  return *fresh;
}

// Builds the input's case. What a script left in the kept report after
// its contents were cleared (an object whose free failed halfway, as a
// script the free ran threw, stays owned by the report under its name)
// may take a name the case needs: the kept report then goes as the viewer
// frees one, and the case is built again in a new one.
kbofuzz::TEngineCase Build(const uint8_t* data, size_t size, TkboReport*& report) {
  const auto build = [&] {
    report->EngineOptions()->SetNewSilentMode(simSilent);
    kbofuzz::Input input(data, size);
    return kbofuzz::BuildEngineCase(input, *report);
  };
  try {
    return build();
  } catch (const Exception&) {
    if (report != Kept().get()) throw;
  }
  Kept() = kbofuzz::NewBoundedReport(kScriptMaxPages);
  report = Kept().get();
  return build();
}

// Where the template of this input goes, if anywhere.
QString TemplatePath() {
  static const QString path = qEnvironmentVariable("KBO_FUZZ_TEMPLATE");
  static int inputs = 0;
  if (path.isEmpty() || !QFileInfo(path).isDir()) return path;
  return QDir(path).filePath(QStringLiteral("%1.kbt").arg(++inputs, 6, 10, QLatin1Char('0')));
}

// This target's own defaults, each unless the command line sets it.
// libFuzzer runs every input that allocates more than it frees a second
// time and then scans the heap for leaks: the library's caches make nearly
// every input do so, and this target looks for memory used after it was
// freed, not for leaks (the other targets do). The entropic schedule keeps
// a count for each of the tens of thousands of features a run of the
// script compiler and the engine touches: it took more time than the run.
// Each default cut the rate by half or more.
int InitializeEngineScript(int* argc, char*** argv) {
  static char noLeaks[] = "-detect_leaks=0", noEntropic[] = "-entropic=0";
  static std::vector<char*> args;
  args.assign(*argv, *argv + *argc);
  for (char* flag : {noLeaks, noEntropic}) {
    const size_t nameLength = size_t(std::strchr(flag, '=') - flag) + 1;
    bool given = false;
    for (int i = 1; i < *argc; ++i) given |= std::strncmp((*argv)[i], flag, nameLength) == 0;
    if (!given) args.insert(args.begin() + 1, flag);
  }
  args.push_back(nullptr);
  *argc = int(args.size()) - 1;
  *argv = args.data();
  return 0;
}

int RunEngineScript(const uint8_t* data, size_t size) {
  kbofuzz::Start();
  static const bool warm = WarmUp();
  (void)warm;
  kbo::Owned<TkboReport> fresh;
  TkboReport* report = &NextReport(fresh);
  static kbofuzz::TDialogUser user;
  const kbofuzz::TEngineCase built = Build(data, size, report);
  kbofuzz::NoteStatements(data, size, built.Statements);
  user.SetSteps(built.Steps);
  kbofuzz::BoundedDialogs().OnShowModal = [](QDialog& dialog) { return user.Work(dialog); };
  const QString path = TemplatePath();
  if (!path.isEmpty()) report->SaveToFile(path);
  kbofuzz::PrepareBounded(*report, RunMs(), kScriptMaxPages);
  // The preview's mouse over what was prepared runs the views' events.
  if (TkboCustomPreviewPages* pages = report->PreviewPages()) WalkPreviewMouse(*pages);
  if (!path.isEmpty())
    for (int i = 0; i < report->Errors().Count(); ++i)
      std::fprintf(stderr, "error: %s\n", qPrintable(report->Errors().Strings(i)));
  // A new report goes as the viewer frees one. The kept one gives back what
  // the input made as its destructor would: what the script made first,
  // while the report it may point into is whole, then its contents.
  if (!fresh) {
    report->Script()->FreeLeftovers();
    report->Clear();
    report->PreviewPages()->Clear();
    report->Errors().Clear();
  }
  return 0;
}

size_t MutateEngineScript(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  std::minstd_rand random(seed);
  if (random() % 4 == 0)
    if (const size_t spliced = kbofuzz::SpliceStatement(data, size, maxSize, random)) return spliced;
  return LLVMFuzzerMutate(data, size, maxSize);
}

[[maybe_unused]] const bool engineScriptAdded = kbofuzz::AddTarget(
    "engine_script",
    {.Run = RunEngineScript, .Initialize = InitializeEngineScript, .Mutate = MutateEngineScript});

}  // namespace
