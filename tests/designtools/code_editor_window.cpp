/*
 * Builds a window that one syntax memo fills edge to edge, loads a short Pascal script into it and
 * then puts marks on three of its lines. The constructor does all the work, and the memo, as a
 * child widget, is deleted with the window.
 */
#include "tests/designtools/code_editor_window.h"

#include <QVBoxLayout>

#include "designtools/code/kboSyntaxMemo.h"
#include "platform/kernel/kboStringList.h"

QStringList CodeEditorWindow::SampleScript() {
  return {
      QStringLiteral("{ Totals of the report }"),
      QStringLiteral("var"),
      QStringLiteral("  Total: Integer;"),
      QStringLiteral(""),
      QStringLiteral("procedure Band1OnBeforePrint(Sender: TkboComponent);"),
      QStringLiteral("begin"),
      QStringLiteral("  Total := Total + $10; // sixteen more"),
      QStringLiteral("  ShowMessage('Total: ' + IntToStr(Total));"),
      QStringLiteral("end;"),
      QStringLiteral(""),
      QStringLiteral("begin"),
      QStringLiteral("end."),
  };
}

CodeEditorWindow::CodeEditorWindow() : FMemo(new TkboSyntaxMemo(this)) {
  setWindowTitle(QStringLiteral("Code editor"));
  setObjectName(QStringLiteral("CodeEditorWindow"));
  FMemo->setObjectName(QStringLiteral("CodeE"));
  FMemo->setAccessibleName(QStringLiteral("CodeE"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FMemo);
  TStringList lines;
  lines.AddStrings(SampleScript());
  FMemo->SetSyntax(QStringLiteral("PascalScript"));
  FMemo->SetLines(lines);
  // Lines count from 1: 6 is the procedure's begin, 7 the assignment, 8 the ShowMessage call.
  // Marks follow SetLines because replacing the text drops executable marks.
  FMemo->Model().SetExecutableLine(7, true);
  FMemo->Model().Marks().SetBookmark(6, 1);
  FMemo->AddBreakPoint(8, QString());
  resize(640, 400);
}
