#include "script/files/zq_ifileaccess.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <utility>

#include "platform/ui/kboDialogs.h"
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

// The script whose folders count: the nearest up the chain with a base
// folder, else the topmost.
const TzqScript* HostOf(const TzqScript* script) {
  const TzqScript* host = script;
  for (const TzqScript* s = script; s; s = s->Parent()) {
    if (!s->BaseFolder.isEmpty()) return s;
    host = s;
  }
  return host;
}

// The folder of a canonical path.
QString FolderOfPath(const QString& path) {
  const qsizetype slash = path.lastIndexOf(u'/');
  return slash <= 0 ? QStringLiteral("/") : path.left(slash);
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

QString zqBaseFolderOf(const TzqScript* script) {
  const TzqScript* host = HostOf(script);
  return host ? host->BaseFolder : QString();
}

QString zqFolderOf(const QString& entry, const QString& baseFolder) {
  if (QDir::isAbsolutePath(entry)) return entry;
  if (baseFolder.isEmpty()) return QString();
  return entry.isEmpty() ? baseFolder : QDir(baseFolder).filePath(entry);
}

QStringList zqTrustedFolders(const TzqScript* script) {
  const TzqScript* host = HostOf(script);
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

bool TzqFolderFileAccess::Allows(const TzqScript* script, const QString& path, TzqFileAccessKind kind) {
  for (const QString& folder : zqTrustedFolders(script))
    if (zqIsInsideFolder(path, folder)) return true;
  if (Unattended) return false;
  const QString folder = FolderOfPath(path);
  const auto key = std::make_pair(folder, kind);
  if (const auto it = FAnswers.find(key); it != FAnswers.end()) return it->second;
  const QString verb = kind == TzqFileAccessKind::Read ? QStringLiteral("read") : QStringLiteral("write");
  const bool allowed =
      Dialogs().MessageBox(
          QStringLiteral("The report's script wants to %1 files in %2. Allow?").arg(verb, folder),
          QStringLiteral("Confirm"), MB_YESNO | MB_ICONQUESTION) == IDYES;
  FAnswers[key] = allowed;
  return allowed;
}

QString zqCheckFileAccess(const TzqScript* script, const QString& fileName, TzqFileAccessKind kind) {
  const QString path = zqCanonicalPath(fileName, zqBaseFolderOf(script));
  if (path.isEmpty() || !zqFileAccessOf(script).Allows(script, path, kind))
    throw EzqFileAccessDenied(
        QStringLiteral("Access to file \"%1\" denied").arg(path.isEmpty() ? fileName : path));
  return path;
}
