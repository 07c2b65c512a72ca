// A report's script text as the designer's code tools meet it: the event
// handlers listed, located and added in one of the languages (or an unknown
// one), and the editor's text model driven over the text by a few edits,
// selections, searches, undos and outside changes taken off the input's
// front, its highlighting classes kept up after each edit, and the editor
// painted on the text. Nothing may crash, hang or grow without bound.
#include "designtools/code/kboEventCode.h"
#include "designtools/code/kboSyntaxMemo.h"
#include "designtools/code/kboSyntaxModel.h"
#include "fuzz/kboFuzz.h"

namespace {

const char* const Languages[] = {"PascalScript", "C++Script", "BasicScript", "JScript", "Lisp"};

QPoint Point(kbofuzz::Input& input) { return QPoint(input.Int(-2, 1100), input.Int(-2, 300)); }

void Edit(TkboSyntaxModel& model, kbofuzz::Input& input) {
  switch (input.Byte() % 9) {
    case 0: {
      const QPoint p = Point(input);
      model.SetPos(p.x(), p.y());
      break;
    }
    case 1: {
      const QPoint start = Point(input);
      model.SetSelection(start, Point(input));
      break;
    }
    case 2:
      model.SetSelText(QStringLiteral("x\r\ny\n"));
      break;
    case 3:
      model.SetUndoPending();
      model.SetSelText(QString());
      model.Undo();
      break;
    case 4: {
      int offset = input.Int(-2, 5000);
      model.Find(QStringLiteral("end"), input.Byte() & 1, offset);
      break;
    }
    case 5:
      model.GetSelText();
      break;
    case 6:
      model.Marks().AddBreakPoint(input.Int(-2, 300), QString());
      model.Marks().SetBookmark(input.Int(-2, 300), input.Int(-1, 10));
      break;
    case 7:
      model.Marks().ShiftLineMarks(input.Int(-2, 300), input.Int(-300, 300));
      break;
    default:
      if (model.GetLines().Count() > 1) model.GetLines().Delete(0);
      break;
  }
}

}  // namespace

KBO_FUZZ_TARGET(script_code, data, size) {
  kbofuzz::Start();
  kbofuzz::Input input(data, size);
  const QString language = QLatin1String(Languages[input.Byte() % 5]);
  const int edits = input.Int(0, 12);
  QByteArray steps;
  for (int i = 0; i < edits * 5; ++i) steps.append(char(input.Byte()));
  TStringList lines;
  lines.SetText(input.RestText());

  TStringList handlers;
  kboListEventHandlers(lines, language, QStringLiteral("TkboNotifyEvent"), handlers);
  if (handlers.Count() > 0) kboLocateEventHandler(lines, language, handlers.Get(0));
  kboAddEventHandler(lines, language, QStringLiteral("TkboKeyEvent"), QStringLiteral("Fuzz"));

  TkboSyntaxModel model;
  TkboSyntaxAttrs attrs(model);
  attrs.SetSyntax(steps.size() % 2 ? QStringLiteral("SQL") : language);
  model.OnInvalidateAttrs = [&](int line) { attrs.InvalidateAttrs(line); };
  model.SetWindowSize(QPoint(80, 25));
  model.SetLines(lines);
  kbofuzz::Input stepInput(reinterpret_cast<const uint8_t*>(steps.constData()), size_t(steps.size()));
  for (int i = 0; i < edits; ++i) {
    Edit(model, stepInput);
    attrs.UpdateAttrs(stepInput.Int(-1, 300));
    attrs.GetCharAttrs(stepInput.Int(-2, 1100), stepInput.Int(-2, 300));
  }

  TkboSyntaxMemo memo;
  memo.resize(240, 120);
  memo.SetSyntax(language);
  memo.SetLines(lines);
  memo.SetActiveLine(2);
  memo.Model().SetSelection(QPoint(3, 1), QPoint(2, 4));
  memo.grab();
  return 0;
}
