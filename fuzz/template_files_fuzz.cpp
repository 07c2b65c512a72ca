// A template from outside data, saved as a file in the output folder and
// prepared as the viewer prepares one (kbofuzz::PrepareBounded), its script
// under the programs' file policy: in a sandbox of its own (a home folder
// with the shell's settings, the program's settings folder, the output
// folder), a write the policy allows outside the output folder or to the
// template is a finding, and so is any file of the sandbox outside the
// output folder that changed, appeared or went, and a changed template.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "fuzz/kboFuzz.h"
#include "fuzz/kboFuzzPrepare.h"
#include "script/files/zq_ifileaccess.h"

namespace {

constexpr qint64 kFilesRunMs = 2000;
constexpr int kFilesMaxPages = 50;

// The folders of the sandbox, made once per process.
struct TSandbox {
  QTemporaryDir Root;
  QString Home, Output, Settings, Template;

  TSandbox() {
    Home = zqCanonicalPath(Root.path(), QString()) + QStringLiteral("/home");
    Output = QDir(Home).filePath(QStringLiteral("out"));
    Template = QDir(Output).filePath(QStringLiteral("template.kbt"));
    Settings = QDir(Home).filePath(QStringLiteral(".config/kbo_fuzz"));
    for (const QString& folder : {Output, Settings}) QDir().mkpath(folder);
    QFile profile(QDir(Home).filePath(QStringLiteral(".profile")));
    if (profile.open(QIODevice::WriteOnly)) profile.write("# the shell's settings\n");
    qputenv("HOME", QFile::encodeName(Home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(QDir(Home).filePath(QStringLiteral(".config"))));
  }

  // Every file of the sandbox outside the output folder and the program's
  // own settings, with its size and time of change.
  std::map<QString, std::pair<qint64, qint64>> Files() const {
    std::map<QString, std::pair<qint64, qint64>> files;
    QDirIterator it(Home, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      if (zqIsInsideFolder(path, Output) || zqIsInsideFolder(path, Settings)) continue;
      const QFileInfo info = it.fileInfo();
      files[path] = {info.size(), info.lastModified().toMSecsSinceEpoch()};
    }
    return files;
  }
};

[[noreturn]] void Finding(const char* what, const QString& path) {
  std::fprintf(stderr, "%s: %s\n", what, qPrintable(path));
  std::abort();
}

// The programs' policy, unattended, with the sandbox's output folder; a
// write it allows outside that folder, or to the template, is a finding.
class TWatchedFileAccess : public TzqFolderFileAccess {
 public:
  explicit TWatchedFileAccess(const TSandbox& sandbox) : TzqFolderFileAccess(true), FSandbox(sandbox) {
    OutputFolder = sandbox.Output;
  }
  bool Allows(const TzqScript* script, const QString& path, TzqFileAccessKind kind) override {
    const bool allowed = TzqFolderFileAccess::Allows(script, path, kind);
    if (allowed && kind == TzqFileAccessKind::Write &&
        (!zqIsInsideFolder(path, FSandbox.Output) || path == FSandbox.Template))
      Finding("a script may write outside the output folder or its own template", path);
    return allowed;
  }

 private:
  const TSandbox& FSandbox;
};

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

KBO_FUZZ_TARGET(template_files, data, size) {
  kbofuzz::Start();
  static TSandbox* sandbox = new TSandbox;
  static TWatchedFileAccess* policy = new TWatchedFileAccess(*sandbox);
  static const TzqFileAccessInstallation* installed = new TzqFileAccessInstallation(policy);
  (void)installed;
  QDir(sandbox->Output).removeRecursively();
  QDir().mkpath(sandbox->Output);
  const QString& file = sandbox->Template;
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  {
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return 0;
    out.write(bytes);
  }
  const auto before = sandbox->Files();
  kbo::Owned<TkboReport> report = kbofuzz::NewBoundedReport(kFilesMaxPages);
  bool loaded = false;
  try {
    loaded = report->LoadFromFile(file);
  } catch (const Exception&) {
  }
  if (loaded) kbofuzz::PrepareBounded(*report, kFilesRunMs, kFilesMaxPages);
  report.reset();
  const auto after = sandbox->Files();
  for (const auto& [path, stamp] : after) {
    const auto it = before.find(path);
    if (it == before.end()) Finding("a file appeared outside the output folder", path);
    if (it->second != stamp) Finding("a file changed outside the output folder", path);
  }
  for (const auto& [path, stamp] : before)
    if (!after.count(path)) Finding("a file went outside the output folder", path);
  if (FileBytes(file) != bytes) Finding("the template changed", file);
  return 0;
}
