// A script program from outside bytes: the first byte picks PascalScript,
// C++Script, BasicScript, JScript or a stored intermediate program, the rest
// is its text. It is compiled (a stored program built), stored and built
// again from what was stored, then run with the system and classes libraries
// and stopped after a few thousand lines.
#include "fuzz/kboFuzz.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboClasses.h"
#include "platform/ui/kboDialogs.h"
#include "script/core/zq_iinterpreter.h"
#include "script/core/zq_ilimits.h"

namespace {

constexpr int MaxLines = 5000;

// ShowMessage and the file-access questions are answered at once.
class QuietDialogs : public DialogService {
 public:
  int MessageBox(const QString&, const QString&, int) override { return IDNO; }
  int ShowModal(QDialog&) override { return mrCancel; }
};

TzqScript* ProgramLibrary() {
  // Never freed: every input runs below it.
  static TzqScript* script = [] {
    static QuietDialogs dialogs;
    SetDialogService(&dialogs);
    // Smaller caps than a viewer's, so that an input that grows meets them
    // in a few megabytes.
    zqScriptLimits() = {.ArrayElements = 1 << 18, .TextBytes = 1 << 22, .StreamBytes = 1 << 24};
    TzqScript* s = kbo::Create<TzqScript>(nullptr);
    s->AddRTTI();
    return s;
  }();
  return script;
}

kbo::Owned<TzqScript> NewProgram() {
  kbo::Owned<TzqScript> program = kbo::MakeOwned<TzqScript>(nullptr);
  program->SetParent(ProgramLibrary());
  return program;
}

bool Load(TzqScript* program, const QByteArray& stored) {
  TMemoryStream stream(stored);
  return program->LoadIntermediateProgram(stream);
}

// A language directive naming no language raises, as an unknown language
// does; every other failure is a result or a run-time error.
void CompileAndRun(int choice, const QByteArray& text) {
  static const char* const languages[] = {"PascalScript", "C++Script", "BasicScript", "JScript"};
  kbo::Owned<TzqScript> program = NewProgram();
  QByteArray stored = text;
  if (choice < 4) {
    program->SetSyntaxType(QLatin1String(languages[choice]));
    program->Lines()->SetText(QString::fromUtf8(text));
    TMemoryStream saved;
    if (!program->SaveIntermediateProgram(saved)) return;
    stored = saved.Data();
  }
  if (!Load(program.get(), stored)) return;
  int lines = 0;
  TzqScript* running = program.get();
  // A stop is asked for as a host does, and again while the run goes on.
  program->SetOnRunLine([&](TzqScript*, const QString&, const QString&) {
    if (++lines % MaxLines == 0) running->Terminate();
  });
  program->Execute();
}

}  // namespace

KBO_FUZZ_TARGET(script_program, data, size) {
  kbofuzz::Start();
  kbofuzz::Input input(data, size);
  const int choice = input.Byte() % 5;
  try {
    CompileAndRun(choice, input.Rest());
  } catch (const Exception&) {
  }
  return 0;
}
