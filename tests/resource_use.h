// What an operation costs the process, measured the same way in the normal
// and the sanitized builds and whatever the code under test counts: the
// processor time of all threads, and how far the resident memory rose above
// where it stood at the start (the kernel's high-water mark, reset first).
#pragma once

#include <time.h>

#include <QFile>
#include <cstdint>

class TResourceUse {
 public:
  TResourceUse() {
    // Writing 5 resets the high-water mark to the present resident size.
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    FResets = reset.open(QIODevice::WriteOnly) && reset.write("5") == 1;
    FStartResident = Status("VmRSS:");
    FStartCpu = CpuSeconds();
  }
  // Whether the high-water mark could be reset: without it, the growth is
  // not measured.
  bool Measures() const { return FResets; }
  double CpuSecondsUsed() const { return CpuSeconds() - FStartCpu; }
  // The rise of the resident memory at its highest, in megabytes.
  double PeakGrowthMB() const { return double(Status("VmHWM:") - FStartResident) / 1024.0; }

  // Bounds of the sanitized build, whose code runs several times slower and
  // keeps freed memory aside for a while.
  static constexpr bool Sanitized() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
  }

 private:
  static double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
  }
  // A line of /proc/self/status in kilobytes.
  static int64_t Status(const char* key) {
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : file.readAll().split('\n'))
      if (line.startsWith(key))
        return line.mid(qsizetype(qstrlen(key))).trimmed().split(' ').first().toLongLong();
    return 0;
  }
  bool FResets = false;
  int64_t FStartResident = 0;
  double FStartCpu = 0;
};
