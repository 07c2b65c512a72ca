// Instruction counts of one measured call. `./bench.sh --count NAME CASE`
// runs kbo_bench_NAME --count=CASE under callgrind with its instrumentation
// off: the program prepares the case at near native speed, runs the call once
// uncounted (so that first-use work stays out) and once more with the
// instrumentation on around that call alone. Unlike wall times on a shared
// machine, the count is the same from run to run.
#pragma once

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_ZERO_STATS
#endif

namespace kbo::bench {

// The value of the option --NAME=VALUE, taken out of the arguments; empty
// when it is not given.
inline std::string TakeOption(int& argc, char** argv, const char* name) {
  const std::string prefix = std::string("--") + name + '=';
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) != 0) continue;
    std::string value = argv[i] + prefix.size();
    for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
    --argc;
    return value;
  }
  return {};
}

// Whether the option --NAME is given alone, taken out of the arguments.
inline bool TakeFlag(int& argc, char** argv, const char* name) {
  const std::string option = std::string("--") + name;
  for (int i = 1; i < argc; ++i) {
    if (option != argv[i]) continue;
    for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
    --argc;
    return true;
  }
  return false;
}

// Runs the call twice and counts the second run, which starts on a settled
// heap (what the first run freed merged and given back), so that the count
// holds no leftovers of earlier work; what it returns is freed after the
// count. Units names what the call handles ("10010 objects"), for the
// script's figure per unit.
template <class Fn>
void CountOnce(int64_t units, const char* unit, Fn&& call) {
  { [[maybe_unused]] auto warm = call(); }
  malloc_trim(0);
  CALLGRIND_ZERO_STATS;
  CALLGRIND_START_INSTRUMENTATION;
  [[maybe_unused]] auto held = call();
  CALLGRIND_STOP_INSTRUMENTATION;
  std::printf("counted: %lld %s\n", static_cast<long long>(units), unit);
}

// The program's benchmarks, or with --count=CASE only Count(CASE), whose
// answer is the exit status (2 for a case it does not know).
template <class Fn>
int RunOrCount(int& argc, char** argv, Fn&& count) {
  const std::string name = TakeOption(argc, argv, "count");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  int rc = 0;
  if (!name.empty())
    rc = count(name);
  else
    benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return rc;
}

}  // namespace kbo::bench
