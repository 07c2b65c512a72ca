// The plain driver of the fuzz targets, used where libFuzzer is not linked
// in: runs the target the program's name gives (kbo_fuzz_NAME) once on every
// file named, and on every file of every folder named (hidden files aside),
// so that the suite replays the seeds and the regression inputs under the
// sanitizers.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "fuzz/kboFuzz.h"

namespace {

bool Replay(const kbofuzz::TTarget& target, const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
    return false;
  }
  const QByteArray bytes = file.readAll();
  target.Run(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const kbofuzz::TTarget* target = kbofuzz::TargetOfProgram(argv[0]);
  if (!target) return 2;
  int count = 0;
  for (int i = 1; i < argc; ++i) {
    const QString path = QString::fromLocal8Bit(argv[i]);
    const QFileInfo info(path);
    if (info.isDir()) {
      const QStringList names = QDir(path).entryList(QDir::Files, QDir::Name);
      for (const QString& name : names)
        if (!Replay(*target, QDir(path).filePath(name))) return 1;
      count += int(names.size());
    } else if (info.isFile()) {
      if (!Replay(*target, path)) return 1;
      ++count;
    } else {
      std::fprintf(stderr, "no such file or folder: %s\n", argv[i]);
      return 1;
    }
  }
  std::printf("%d inputs replayed\n", count);
  return 0;
}
