// The files of ini objects: opened, changed and copied only with the
// scripts' file-access policy's consent, and never larger than a script's
// text may be.
#include <QFile>
#include <QFileInfo>

#include "platform/io/kboFiles.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboStringList.h"
#include "script/core/zq_ilimits.h"
#include "script/files/zq_ifileaccess.h"
#include "script/inifiles/zq_iinimembers.h"

namespace zq_iinirtti {

namespace {

// The text of the file at Path (canonical, allowed), within the limit;
// none for a file that is not there. Anything but a regular file is refused.
QString ReadFileText(const QString& path) {
  if (!QFileInfo::exists(path)) return QString();
  const std::unique_ptr<QFile> file = kboOpenRegularFile(path, QIODevice::ReadOnly);
  zqCheckTextSize(file->size());
  return QString::fromUtf8(file->readAll());
}

}  // namespace

QByteArray RemainingBytes(TStream& stream) {
  const int64_t remaining = std::max<int64_t>(stream.Size() - stream.Position(), 0);
  zqCheckTextSize(remaining);
  QByteArray bytes(qsizetype(remaining), Qt::Uninitialized);
  bytes.resize(qsizetype(std::max<int64_t>(stream.Read(bytes.data(), remaining), 0)));
  return bytes;
}

void OpenForScript(const TzqScript* script, TCustomIniFile& ini, const QString& fileName) {
  if (fileName.isEmpty()) {
    ini.Open(QString());
    return;
  }
  // A file that isn't there yet is not read, only named.
  QString path = zqCanonicalPath(fileName, zqBaseFolderOf(script));
  if (path.isEmpty() || QFileInfo::exists(path))
    path = zqCheckFileAccess(script, fileName, TzqFileAccessKind::Read);
  ini.Open(path, ReadFileText(path));
}

void CheckWrite(const TzqScript* script, const TCustomIniFile& ini) {
  if (kbo::As<const TIniFile>(&ini)) zqCheckFileAccess(script, ini.FileName(), TzqFileAccessKind::Write);
}

void SaveIniFileToStream(const TzqScript* script, TCustomIniFile& ini, TStream& stream) {
  TStringList lines;
  if (kbo::As<TIniFile>(&ini))
    lines.SetText(ReadFileText(zqCheckFileAccess(script, ini.FileName(), TzqFileAccessKind::Read)));
  else if (kbo::As<TMemIniFile>(&ini))
    ini.GetStrings(lines);
  else
    return;
  const QByteArray bytes = lines.Text().toUtf8();
  if (kbo::As<TMemoryStream>(&stream))
    zqCheckScriptSize(stream.Position() + bytes.size(), zqScriptLimits().StreamBytes, "A memory stream",
                      "bytes");
  stream.WriteBuffer(bytes);
}

void LoadIniFileFromStream(const TzqScript* script, TCustomIniFile& ini, TStream& stream) {
  const bool onDisk = kbo::As<TIniFile>(&ini) != nullptr;
  if (!onDisk && !kbo::As<TMemIniFile>(&ini)) return;
  TStringList lines;
  lines.SetText(QString::fromUtf8(RemainingBytes(stream)));
  if (!onDisk) {
    ini.SetStrings(lines);
    return;
  }
  // The file is replaced whole; the object then reads what it holds, so
  // that its next change doesn't put the old text back.
  const QString path = zqCheckFileAccess(script, ini.FileName(), TzqFileAccessKind::Write);
  const QByteArray text = lines.Text().toUtf8();
  kboSaveFileSafely(path, [&text](TStream& file) { file.WriteBuffer(text); });
  ini.Open(path);
}

}  // namespace zq_iinirtti
