// The aggregate scan of a text object's text: report variables ("NAME=value"
// lines up to the first empty line) and the text after them, scanned between
// delimiters chosen by the first byte; every call found is taken apart.
#include <QMap>
#include <QStringList>

#include "engine/kboAggregateScan.h"
#include "fuzz/kboFuzz.h"

KBO_FUZZ_TARGET(aggregate_scan, data, size) {
  kbofuzz::Input input(data, size);
  static const QString delimiters[] = {QStringLiteral("[,]"), QStringLiteral("<%,%>"), QStringLiteral("(,)"),
                                       QStringLiteral("[")};
  const QString& chosen = delimiters[input.Byte() % 4];
  const QString all = input.RestText();
  const qsizetype blank = all.indexOf(QStringLiteral("\n\n"));
  QMap<QString, QString> variables;
  if (blank >= 0)
    for (const QString& line : all.left(blank).split(u'\n')) {
      const qsizetype equals = line.indexOf(u'=');
      if (equals > 0) variables[line.left(equals).toUpper()] = line.mid(equals + 1);
    }
  TkboAggregateScan scan(
      [&variables](const QString& name, QString& text) {
        const auto it = variables.constFind(name.toUpper());
        if (it == variables.constEnd()) return false;
        text = *it;
        return true;
      },
      [](const QString& name) { return name.contains(u'.'); });
  try {
    scan.ScanText(blank >= 0 ? all.mid(blank + 2) : all, chosen);
    for (const QString& call : scan.Calls()) kboParseAggregateCall(call);
  } catch (const EkboAggregateError&) {
  }
  return 0;
}
