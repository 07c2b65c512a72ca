#include "script/files/zq_ifileaccess.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <utility>

#include "platform/ui/kboDialogs.h"
#include "platform/values/kboSysUtils.h"
#include "script/core/zq_iconst.h"
#include "script/core/zq_iinterpreter.h"

namespace {

TzqFileAccessPolicy*& Installed() {
  static TzqFileAccessPolicy* installed = nullptr;
  return installed;
}

TzqFileAccessPolicy& BuiltIn() {
  static TzqFolderFileAccess builtIn(true);
  return builtIn;
}

bool IsSymLink(const QString& path) {
  struct stat st;
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

QString LinkTarget(const QString& path) {
  char buffer[4096];
  const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
  // A target that fills the buffer may be cut: none.
  return n <= 0 || n == ssize_t(sizeof buffer) ? QString() : QFile::decodeName(QByteArray(buffer, n));
}

// The folder of a canonical path.
QString FolderOfPath(const QString& path) {
  const qsizetype slash = path.lastIndexOf(u'/');
  return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// What the rules decide before anybody is asked.
enum class TDecision { Allowed, Refused, Ask };

// Reading inside the trusted folders is allowed, but for hidden files and
// folders below them (a report in the home folder must not read its keys).
TDecision ReadDecision(const TzqScript* script, const QString& path) {
  for (const QString& folder : zqTrustedFolders(script))
    if (zqIsInsideFolder(path, folder) && !zqIsHiddenBelow(path, folder)) return TDecision::Allowed;
  return TDecision::Ask;
}

// Writing is never allowed to hidden files and folders (the shell's and
// other programs' settings) or to the report's own file; inside the output
// folder it is allowed.
TDecision WriteDecision(const TzqScript* script, const QString& path, const QString& outputFolder) {
  const QString output =
      QDir::isAbsolutePath(outputFolder) ? zqCanonicalPath(outputFolder, QString()) : QString();
  const bool inOutput = !output.isEmpty() && zqIsInsideFolder(path, output);
  // The user named the output folder, so only what lies below it counts.
  if (zqIsHiddenBelow(path, inOutput ? output : QString())) return TDecision::Refused;
  // The report's own file, and those of the reports it runs inside (its
  // parent template, the report a detail report was opened from).
  for (const TzqScript* s = script; s; s = s->Parent())
    if (!s->ReportFile.isEmpty() && path == zqCanonicalPath(s->ReportFile, zqBaseFolderOf(s)))
      return TDecision::Refused;
  return inOutput ? TDecision::Allowed : TDecision::Ask;
}

}  // namespace

TzqFileAccessPolicy& zqInstalledFileAccess() { return Installed() ? *Installed() : BuiltIn(); }

TzqFileAccessPolicy* zqInstallFileAccess(TzqFileAccessPolicy* policy) {
  return std::exchange(Installed(), policy);
}

TzqFileAccessPolicy& zqFileAccessOf(const TzqScript* script) {
  for (const TzqScript* s = script; s; s = s->Parent())
    if (s->FileAccess) return *s->FileAccess;
  return zqInstalledFileAccess();
}

const TzqScript* zqHostOf(const TzqScript* script) {
  const TzqScript* host = script;
  for (const TzqScript* s = script; s; s = s->Parent()) {
    if (!s->BaseFolder.isEmpty()) return s;
    host = s;
  }
  return host;
}

QString zqBaseFolderOf(const TzqScript* script) {
  const TzqScript* host = zqHostOf(script);
  return host ? host->BaseFolder : QString();
}

TzqFileAccessAnswers& zqFileAccessAnswersOf(const TzqScript* script) {
  return zqHostOf(script)->FileAccessAnswers;
}

QString zqFolderOf(const QString& entry, const QString& baseFolder) {
  if (QDir::isAbsolutePath(entry)) return entry;
  if (baseFolder.isEmpty()) return QString();
  return entry.isEmpty() ? baseFolder : QDir(baseFolder).filePath(entry);
}

QStringList zqTrustedFolders(const TzqScript* script) {
  const TzqScript* host = zqHostOf(script);
  const QString base = zqBaseFolderOf(host);
  QStringList folders;
  const auto add = [&](const QString& folder) {
    const QString canonical = folder.isEmpty() ? QString() : zqCanonicalPath(folder, base);
    if (!canonical.isEmpty()) folders << canonical;
  };
  add(base);
  if (host)
    for (int i = 0; i < host->UnitFolders()->Count(); ++i)
      add(zqFolderOf(host->UnitFolders()->Strings(i), base));
  return folders;
}

bool zqIsInsideFolder(const QString& path, const QString& folder) {
  if (folder == QLatin1String("/")) return path.startsWith(u'/');
  return path == folder || (path.startsWith(folder) && path.at(folder.size()) == u'/');
}

bool zqIsHiddenBelow(const QString& path, const QString& folder) {
  const QStringView below = QStringView(path).mid(folder == QLatin1String("/") ? 0 : folder.size());
  return below.contains(QLatin1String("/."));
}

QString zqCanonicalPath(const QString& fileName, const QString& baseFolder) {
  if (fileName.isEmpty() || fileName.contains(QChar(0))) return QString();
  QString path = fileName;
  if (!QDir::isAbsolutePath(path)) {
    if (!QDir::isAbsolutePath(baseFolder)) return QString();
    path = baseFolder + u'/' + path;
  }
  // The parts still to walk, front first; Resolved holds no link and no
  // "." or ".." ("" is the root).
  QStringList pending = path.split(u'/', Qt::SkipEmptyParts);
  QString resolved;
  int links = 0;
  while (!pending.isEmpty()) {
    const QString part = pending.takeFirst();
    if (part == QLatin1String(".")) continue;
    if (part == QLatin1String("..")) {
      resolved.truncate(std::max<qsizetype>(resolved.lastIndexOf(u'/'), 0));
      continue;
    }
    const QString next = resolved + u'/' + part;
    if (!IsSymLink(next)) {
      resolved = next;
      continue;
    }
    // As the system does: at most 40 links on one walk.
    const QString target = LinkTarget(next);
    if (++links > 40 || target.isEmpty()) return QString();
    pending = target.split(u'/', Qt::SkipEmptyParts) + pending;
    if (target.startsWith(u'/')) resolved.clear();
  }
  return resolved.isEmpty() ? QStringLiteral("/") : resolved;
}

TzqFolderFileAccess::TzqFolderFileAccess(bool unattended)
    : Unattended(unattended), OutputFolder(qEnvironmentVariable("KBO_SCRIPT_OUTPUT_FOLDER")) {}

bool TzqFolderFileAccess::Allows(const TzqScript* script, const QString& path, TzqFileAccessKind kind) {
  const TDecision decision = kind == TzqFileAccessKind::Write ? WriteDecision(script, path, OutputFolder)
                                                              : ReadDecision(script, path);
  if (decision != TDecision::Ask) return decision == TDecision::Allowed;
  if (Unattended || !script || script->IsUnattended()) return false;
  // Writes are asked for the file, reads for its folder.
  const QString subject = kind == TzqFileAccessKind::Write ? path : FolderOfPath(path);
  TzqFileAccessAnswers& answers = zqFileAccessAnswersOf(script);
  const auto key = std::make_pair(subject, kind);
  if (const auto it = answers.find(key); it != answers.end()) return it->second;
  const TzqScriptMessages& texts = zqScriptMessages();
  const QString& question =
      kind == TzqFileAccessKind::Write ? texts.SFileWriteQuestion : texts.SFileReadQuestion;
  const bool allowed =
      Dialogs().MessageBox(Format(question, {Variant(QDir::toNativeSeparators(subject))}), texts.mbConfirm,
                           MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
  answers[key] = allowed;
  return allowed;
}

QString zqCheckFileAccess(const TzqScript* script, const QString& fileName, TzqFileAccessKind kind) {
  const QString path = zqCanonicalPath(fileName, zqBaseFolderOf(script));
  if (path.isEmpty() || !zqFileAccessOf(script).Allows(script, path, kind))
    throw EzqFileAccessDenied(
        Format(zqScriptMessages().SFileAccessDenied, {Variant(path.isEmpty() ? fileName : path)}));
  return path;
}
