// Page ranges against a report of 10,000 pages: the print dialog's longest
// text of whole-report ranges ("1-10000," 4,096 times, refused), a stored
// text of a megabyte that no dialog limits (refused), and the largest list a
// range may make (every page 100 times). For each, the seconds and the
// memory the parse adds at its peak; the program fails when a refused text
// takes more than a second or a few copies of its text (4 MB for the
// dialog's, 8 MB for the stored one), or the largest list more than a
// second or 16 MB.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <vector>

#include "model/kboModelInit.h"
#include "model/util/kboUtils.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs Work in a child process: its seconds and its peak resident size in
// MB (what the parent held at the fork counts in it too). The exit status
// of Work comes back in Status.
struct TRun {
  double Seconds, PeakMB;
  int Status;
};
template <class Work>
TRun InChild(const Work& work) {
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) _exit(work());
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  return {std::chrono::duration<double>(Clock::now() - start).count(), double(usage.ru_maxrss) / 1024,
          WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

struct TCase {
  const char* Name;
  QString Text;
  bool Refused;
  double MaxMB;
};

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  kbo::InitModel();
  constexpr int Pages = 10000;
  const TCase cases[] = {
      {"dialog's longest", QStringLiteral("1-10000,").repeated(4096).left(32767), true, 4},
      {"stored megabyte", QStringLiteral("1-10000,").repeated(1 << 17), true, 8},
      {"every page 100 times", QStringLiteral("1-10000,").repeated(100).chopped(1), false, 16},
  };
  const TRun idle = InChild([] { return 0; });
  bool sound = true;
  std::printf("%-22s %9s %9s %9s  %s\n", "text", "chars", "seconds", "added MB", "result");
  for (const TCase& c : cases) {
    // Status 0: refused; 1: listed.
    const TRun run = InChild([&c] {
      std::vector<int> pages;
      try {
        kboParsePageNumbers(c.Text, pages, Pages);
      } catch (const ETooManyPages&) {
        return 0;
      }
      return 1;
    });
    const double addedMB = run.PeakMB - idle.PeakMB;
    std::printf("%-22s %9lld %9.4f %9.2f  %s\n", c.Name, static_cast<long long>(c.Text.size()), run.Seconds,
                addedMB, run.Status == 0 ? "refused" : "listed");
    if ((run.Status == 0) != c.Refused || run.Seconds > 1 || addedMB > c.MaxMB) {
      std::printf("  ^ beyond the bounds (%s, 1 s, %.0f MB)\n", c.Refused ? "refused" : "listed", c.MaxMB);
      sound = false;
    }
  }
  kbo::DoneModel();
  return sound ? 0 : 1;
}
