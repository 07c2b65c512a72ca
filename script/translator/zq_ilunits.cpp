// Units named in a uses clause: each one translated once per translation by
// a translator of its own, its program put in place of the clause.
#include <QDir>
#include <QFileInfo>
#include <memory>

#include "platform/io/kboStreams.h"
#include "platform/values/kboUtf8.h"
#include "script/core/zq_iinterpreter.h"
#include "script/files/zq_ifileaccess.h"
#include "script/translator/zq_iilparser.h"
#include "script/xml/zq_xml.h"

namespace {

// A unit file is named relative to the unit folders and stays inside them.
bool IsInsideName(const QString& unit) {
  if (unit.isEmpty() || QDir::isAbsolutePath(unit)) return false;
  for (const QStringView part : QStringView(unit).split(u'/'))
    if (part == u"..") return false;
  return true;
}

QString FindUnitFile(const QString& unit, const TStrings& folders, const QString& baseFolder) {
  if (!IsInsideName(unit))
    throw EFOpenError(QStringLiteral("Cannot open file \"%1\". A unit is named by a path relative to "
                                     "the unit folders, without \"..\"")
                          .arg(unit));
  for (int i = 0; i < folders.Count(); ++i) {
    const QString folder = zqFolderOf(folders[i], baseFolder);
    if (folder.isEmpty()) continue;
    const QString path = QDir(folder).filePath(unit);
    if (QFileInfo(path).isFile()) return path;
  }
  throw EFOpenError(QStringLiteral("Cannot open file \"%1\". It is in none of the unit folders").arg(unit));
}

}  // namespace

// The file markers written since Count give way to the units they name,
// the last named first.
void TzqILParser::IncludeUnits(size_t count) {
  const std::vector<QByteArray> tokens = FOutput.MarkerTextsFrom(count);
  FOutput.Truncate(count);
  for (const QByteArray& token : tokens) {
    if (FAborted) return;
    // The string's value without its apostrophes.
    if (token.size() >= 2) IncludeUnit(QString::fromUtf8(token.mid(1, token.size() - 2)));
  }
}

// Nothing when this translation has the unit already.
void TzqILParser::IncludeUnit(const QString& unit) {
  if (FIncludedUnits.IndexOf(unit) >= 0) return;
  FIncludedUnits.Add(unit);
  TStringList lines;
  ReadUnit(unit, lines);
  const TzqXMLItem* program = nullptr;
  // On the heap: a chain of units nests one translator in the next.
  const std::unique_ptr<TzqILParser> translator(new TzqILParser(FTargetScript, FDepth));
  TzqILParser& sub = *translator;
  if (lines.Count() > 0) {
    sub.LoadGrammar(LanguageName());
    sub.FIncludedUnits.Assign(&FIncludedUnits);
    if (sub.TranslateSource(lines.Text().toUtf8())) {
      FIncludedUnits.Assign(&sub.FIncludedUnits);
      FUnitSources.merge(sub.FUnitSources);
      FUnitSources[Utf8UpperCase(unit)] = {sub.FLexer.Text().chopped(1), sub.FLexer.LineStarts()};
      program = sub.ILDocument()->Root();
    } else if (!sub.FError.Message.isEmpty()) {
      // The unit's own message and position, and the innermost unit's name.
      if (FError.Message.isEmpty()) {
        FError = sub.FError;
        if (FError.Unit.isEmpty()) FError.Unit = unit;
      }
      FError.Fatal = true;
      FAborted = true;
      return;
    }
  }
  FOutput.AddUnit(unit.toUtf8(), program);
}

void TzqILParser::ReadUnit(const QString& unit, TStringList& lines) const {
  if (FTargetScript->OnGetUnit) {
    QString text;
    FTargetScript->OnGetUnit(FTargetScript, unit, text);
    lines.SetText(text);
  } else {
    // The file found is one the script's file-access policy must allow.
    const QString file = FindUnitFile(unit, *FTargetScript->UnitFolders(), FTargetScript->BaseFolder);
    lines.LoadFromFile(zqCheckFileAccess(FTargetScript, file, TzqFileAccessKind::Read));
  }
}
