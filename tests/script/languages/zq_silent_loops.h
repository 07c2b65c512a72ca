// Whether a stored program has a loop with no statement inside (a nested
// loop counts as one). Such a loop never calls the line hook, so nothing can
// stop a run of it: the robustness tests and the fuzz target of programs only
// compile those.
#pragma once

#include <QByteArray>
#include <QStringList>
#include <QXmlStreamReader>
#include <algorithm>
#include <vector>

inline bool zqMayLoopSilently(const QByteArray& stored) {
  static const QStringList loops = {QStringLiteral("whilestmt"), QStringLiteral("repeatstmt"),
                                    QStringLiteral("forstmt"), QStringLiteral("vbforstmt"),
                                    QStringLiteral("cppforstmt")};
  static const QStringList statements = {QStringLiteral("assignstmt"), QStringLiteral("callstmt"),
                                         QStringLiteral("ifstmt"),     QStringLiteral("casestmt"),
                                         QStringLiteral("trystmt"),    QStringLiteral("with")};
  QXmlStreamReader xml(stored);
  std::vector<bool> open;  // per loop element open: whether it holds a statement
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    const QString name = xml.name().toString();
    if (token == QXmlStreamReader::StartElement) {
      const bool loop = loops.contains(name);
      if (loop || statements.contains(name)) std::fill(open.begin(), open.end(), true);
      if (loop) open.push_back(false);
    } else if (token == QXmlStreamReader::EndElement && loops.contains(name)) {
      if (open.empty() || !open.back()) return true;
      open.pop_back();
    }
  }
  return !open.empty();
}
