#include "designtools/code/kboEventCode.h"

#include <QFile>
#include <functional>

#include "model/util/kboRes.h"
#include "platform/kernel/kboException.h"
#include "platform/kernel/kboStringList.h"
#include "platform/values/kboUtf8.h"

namespace {

const char* const TemplateKeys[] = {"PascalScript",
                                    "C++Script",
                                    "BasicScript",
                                    "JScript",
                                    "TkboNotifyEvent",
                                    "TkboCloseQueryEvent",
                                    "TkboKeyEvent",
                                    "TkboKeyPressEvent",
                                    "TkboMouseEvent",
                                    "TkboMouseMoveEvent",
                                    "TkboPreviewClickEvent",
                                    "TkboMouseEnterViewEvent",
                                    "TkboMouseLeaveViewEvent",
                                    "TkboRunDialogsEvent"};

// The language's markers of comments that span lines.
struct Markers {
  QString Open;
  QString Close;
  explicit Markers(const QString& language)
      : Open(kboLanguageTemplateValue(language, QStringLiteral("openquote"))),
        Close(kboLanguageTemplateValue(language, QStringLiteral("closequote"))) {}
};

// Calls Visit with each line outside comments, by the comment level: a line
// holding the closing marker counts down, one holding the opening marker up
// (whether once or more), and a line is outside when the level is then 0.
void ForEachLineOutsideComments(const TStrings& lines, const QString& language,
                                const std::function<bool(int index, const QString& line)>& visit) {
  const Markers markers(language);
  int level = 0;
  for (int i = 0; i < lines.Count(); ++i) {
    const QString line = lines.Get(i);
    if (line.contains(markers.Close)) --level;
    if (line.contains(markers.Open)) ++level;
    if (level == 0 && !visit(i, line)) return;
  }
}

bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// The lines with comments and strings blanked, so that only code is left.
QStringList CodeOnly(const TStrings& lines, const QString& language) {
  const Markers markers(language);
  const QString lineComment = QStringLiteral("//");
  QStringList result;
  bool inComment = false;
  for (int n = 0; n < lines.Count(); ++n) {
    QString s = lines.Get(n);
    for (qsizetype i = 0; i < s.size();) {
      if (inComment) {
        if (QStringView(s).mid(i).startsWith(markers.Close)) {
          s.replace(i, markers.Close.size(), QString(markers.Close.size(), u' '));
          i += markers.Close.size();
          inComment = false;
        } else {
          s[i++] = u' ';
        }
      } else if (!markers.Open.isEmpty() && QStringView(s).mid(i).startsWith(markers.Open)) {
        s.replace(i, markers.Open.size(), QString(markers.Open.size(), u' '));
        i += markers.Open.size();
        inComment = true;
      } else if (QStringView(s).mid(i).startsWith(lineComment)) {
        s.replace(i, s.size() - i, QString(s.size() - i, u' '));
      } else if (s[i] == u'\'' || s[i] == u'"') {
        // A string runs to its closing quote or the end of the line.
        const QChar quote = s[i];
        s[i++] = u' ';
        while (i < s.size() && s[i] != quote) {
          if (quote == u'"' && s[i] == u'\\' && i + 1 < s.size()) s[i++] = u' ';
          s[i++] = u' ';
        }
        if (i < s.size()) s[i++] = u' ';
      } else {
        ++i;
      }
    }
    result << s;
  }
  return result;
}

// The places of Value in a line of code, as a whole word where it begins
// or ends with a word character.
QList<qsizetype> Occurrences(const QString& code, const QString& value) {
  QList<qsizetype> found;
  if (value.isEmpty()) return found;
  for (qsizetype i = code.indexOf(value, 0, Qt::CaseInsensitive); i >= 0;
       i = code.indexOf(value, i + value.size(), Qt::CaseInsensitive)) {
    const qsizetype end = i + value.size();
    if (IsWordChar(value.front()) && i > 0 && IsWordChar(code[i - 1])) continue;
    if (IsWordChar(value.back()) && end < code.size() && IsWordChar(code[end])) continue;
    found << i;
  }
  return found;
}

// A block's closing word counts whatever follows it ("end" before "else" or
// "until" as well as "end;"); signs such as "}" count as they stand.
QString BlockWord(const QString& value) {
  if (value.isEmpty() || !IsWordChar(value.front())) return value;
  qsizetype n = 0;
  while (n < value.size() && IsWordChar(value[n])) ++n;
  return value.left(n);
}

}  // namespace

void kboAddEventTemplates() {
  // The built-in texts of the designer's table, whatever a language file set.
  QFile file(QStringLiteral(":/kbo/strings/kboStringsDesigner.xml"));
  if (!file.open(QIODevice::ReadOnly))
    throw Exception(QStringLiteral("Resource kboStringsDesigner not found"));
  TkboResources builtIn;
  builtIn.AddXML(file.readAll());
  for (const char* key : TemplateKeys) {
    const QString name = QLatin1String(key);
    kboResources().Add(name, builtIn.Get(name));
  }
}

QString kboLanguageTemplateValue(const QString& language, const QString& name) {
  const QString text = kboResources().Get(language);
  if (text == language || name.isEmpty()) return QString();
  const QString key = name + QStringLiteral("=\"");
  // Only at the start or after a blank, so that "end" never matches in "lastend".
  for (qsizetype p = text.indexOf(key, 0, Qt::CaseInsensitive); p >= 0;
       p = text.indexOf(key, p + 1, Qt::CaseInsensitive)) {
    if (p > 0 && text[p - 1] != u' ') continue;
    const qsizetype from = p + key.size();
    const qsizetype quote = text.indexOf(u'"', from);
    return quote < 0 ? QString() : text.mid(from, quote - from);
  }
  return QString();
}

QString kboEventParams(const QString& eventType, const QString& language) {
  const QString text = kboResources().Get(eventType);
  if (text == eventType) return QString();
  TStringList lines;
  lines.SetText(text);
  return lines.Values(language);
}

void kboListEventHandlers(const TStrings& lines, const QString& language, const QString& eventType,
                          TStrings& list) {
  list.Clear();
  const QString params = kboEventParams(eventType, language);
  const QString proc = kboLanguageTemplateValue(language, QStringLiteral("proc"));
  ForEachLineOutsideComments(lines, language, [&](int, const QString& line) {
    if (!line.startsWith(proc, Qt::CaseInsensitive)) return true;
    const QString rest = line.mid(proc.size());
    const qsizetype paren = rest.indexOf(u'(');
    if (paren < 0) return true;
    const QString name = Utf8Trim(rest.left(paren));
    if (!name.isEmpty() && Utf8SameText(Utf8Trim(Utf8Copy(rest.mid(paren), 1, 255)), params)) list.Add(name);
    return true;
  });
}

int kboLocateEventHandler(const TStrings& lines, const QString& language, const QString& name) {
  const QString key = kboLanguageTemplateValue(language, QStringLiteral("proc")) + u' ' + name + u'(';
  int result = -1;
  ForEachLineOutsideComments(lines, language, [&](int index, const QString& line) {
    if (line.startsWith(key, Qt::CaseInsensitive)) result = index;
    return result < 0;
  });
  return result;
}

int kboEventHandlerInsertLine(const TStrings& lines, const QString& language) {
  const QString lastEnd = kboLanguageTemplateValue(language, QStringLiteral("lastend"));
  if (lastEnd.isEmpty()) return lines.Count() - 1;
  // Words and signs count only in code: a comment, a string or a name such
  // as BeginUpdate never ends the scan.
  const QStringList code = CodeOnly(lines, language);
  int last = int(code.size()) - 1;
  while (last >= 0 && Occurrences(code[last], lastEnd).isEmpty()) --last;
  if (last <= 0) return -1;
  // Back to the opening of the main block that the last end closes.
  const QString begin = BlockWord(kboLanguageTemplateValue(language, QStringLiteral("begin")));
  const QString end = BlockWord(kboLanguageTemplateValue(language, QStringLiteral("end")));
  int depth = 1;
  for (int i = last - 1; i >= 0; --i) {
    // The line's words from right to left.
    QList<std::pair<qsizetype, int>> marks;
    for (qsizetype p : Occurrences(code[i], end)) marks << std::pair(p, +1);
    for (qsizetype p : Occurrences(code[i], begin)) marks << std::pair(p, -1);
    std::sort(marks.begin(), marks.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [place, step] : marks)
      if ((depth += step) == 0) return i;
  }
  return 0;
}

int kboAddEventHandler(TStrings& lines, const QString& language, const QString& eventType,
                       const QString& name) {
  const int at = kboEventHandlerInsertLine(lines, language);
  if (at < 0) return -1;
  const QStringList handler = {kboLanguageTemplateValue(language, QStringLiteral("proc")) + u' ' + name +
                                   kboEventParams(eventType, language),
                               kboLanguageTemplateValue(language, QStringLiteral("begin")), QString(),
                               kboLanguageTemplateValue(language, QStringLiteral("end")), QString()};
  for (int i = 0; i < handler.size(); ++i) lines.Insert(at + i, handler[i]);
  return at + 3;
}

void kboEmptyScript(TStrings& lines, const QString& language) {
  lines.Clear();
  const QString lastEnd = kboLanguageTemplateValue(language, QStringLiteral("lastend"));
  if (lastEnd.isEmpty()) return;
  lines.Add(kboLanguageTemplateValue(language, QStringLiteral("begin")));
  lines.Add(QString());
  lines.Add(lastEnd);
}
