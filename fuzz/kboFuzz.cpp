/*
 * Keeps the targets in a table by name, starts the library once per process, and cuts an input
 * into values. Static initialisers fill the table, and a program's file name later picks its
 * entry. The Input readers share one cursor that only moves forward, so the order of calls decides
 * which bytes a value gets; a used-up input reads as zero bytes.
 */
#include "fuzz/kboFuzz.h"

#include <QApplication>
#include <QLoggingCategory>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "barcode/kboBarcodeInit.h"

namespace kbofuzz {

namespace {

// Built on first use, since static initialisers of other sources may add targets before this one's
// globals exist.
std::map<std::string, TTarget>& Targets() {
  static std::map<std::string, TTarget> targets;
  return targets;
}

}  // namespace

bool AddTarget(const char* name, TTarget target) {
  Targets()[name] = target;
  return true;
}

const TTarget* TargetOfProgram(const char* path) {
  static const std::string prefix = "kbo_fuzz_";
  const char* slash = std::strrchr(path, '/');
  const std::string program = slash ? slash + 1 : path;
  if (program.compare(0, prefix.size(), prefix) == 0) {
    const auto found = Targets().find(program.substr(prefix.size()));
    if (found != Targets().end()) return &found->second;
  }
  std::fprintf(stderr, "%s names no fuzz target; run it as kbo_fuzz_NAME, where NAME is one of:", path);
  for (const auto& [name, target] : Targets()) std::fprintf(stderr, " %s", name.c_str());
  std::fprintf(stderr, "\n");
  return nullptr;
}

void Start() {
  static bool started = false;
  if (started) return;
  started = true;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // QApplication keeps a reference to argc and uses argv throughout its life, so both are static.
  static int argc = 1;
  static char name[] = "kbo_fuzz";
  static char* argv[] = {name, nullptr};
  // Never freed: the readers need it up to the last input.
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
  // The readers log what they skip; at thousands of inputs a second that
  // is only noise.
  QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
  // The barcode layer starts the pages layer below it.
  kbo::InitBarcode();
}

uint8_t Input::Byte() {
  if (FSize == 0) return 0;
  --FSize;
  return *FData++;
}

int Input::Int(int low, int high) {
  // The full int range wraps the span to 0, and the value is then taken whole.
  const uint32_t span = uint32_t(int64_t(high) - low) + 1;
  uint32_t value = 0;
  // Takes only the bytes the range needs: Int(0, 11) reads one, and 200 gives 200 % 12 = 8; equal
  // bounds read none.
  for (uint32_t range = span - 1; range != 0; range >>= 8) value = value << 8 | Byte();
  return int(int64_t(low) + (span == 0 ? value : value % span));
}

double Input::Double() {
  double value = 0;
  // A short input fills the first bytes and leaves the others zero; the result may be NaN or
  // infinite.
  const size_t n = FSize < sizeof value ? FSize : sizeof value;
  std::memcpy(&value, FData, n);
  FData += n;
  FSize -= n;
  return value;
}

QByteArray Input::Rest() {
  QByteArray rest(reinterpret_cast<const char*>(FData), qsizetype(FSize));
  FData += FSize;
  FSize = 0;
  return rest;
}

}  // namespace kbofuzz
