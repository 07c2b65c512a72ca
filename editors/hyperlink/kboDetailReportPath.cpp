/*
 * Turns a chosen template file into the name a link stores, and a stored name back into a file,
 * relative to the folder of the saved report.
 */
#include "editors/hyperlink/kboDetailReportPath.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The path with links resolved when it exists, else made absolute.
QString RealPath(const QString& path) {
  const QFileInfo info(path);
  // Empty when the file does not exist.
  const QString real = info.canonicalFilePath();
  return real.isEmpty() ? info.absoluteFilePath() : real;
}

}  // namespace

QString kboDetailReportName(const QString& chosenFile, const QString& reportFileName) {
  if (reportFileName.isEmpty() || chosenFile.isEmpty()) return chosenFile;
  // Links are resolved on both sides, so a folder reached through a link still matches.
  const QString folder = RealPath(QFileInfo(reportFileName).absolutePath());
  const QString relative = QDir(folder).relativeFilePath(RealPath(chosenFile));
  return kboDetailReportReachable(relative) ? relative : chosenFile;
}

bool kboDetailReportReachable(const QString& name) {
  if (name.isEmpty()) return true;
  if (QDir::isAbsolutePath(name)) return false;
  // Cleaning comes first: sub/../../a becomes ../a and is refused, while a name such as ..a
  // passes.
  const QString cleaned = QDir::cleanPath(name);
  return cleaned != QLatin1String("..") && !cleaned.startsWith(QLatin1String("../"));
}

QString kboDetailReportFile(const QString& name, const QString& reportFileName) {
  if (name.isEmpty() || QDir::isAbsolutePath(name) || reportFileName.isEmpty()) return name;
  return QDir(QFileInfo(reportFileName).absolutePath()).filePath(name);
}
