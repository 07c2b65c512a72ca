// The code editor in a window of its own, on a short Pascal script with a
// breakpoint, a bookmark and an executable line: the offscreen tests paint
// it, and the walk shows it in a real window.
#pragma once

#include <QStringList>
#include <QWidget>

class TkboSyntaxMemo;

class CodeEditorWindow : public QWidget {
 public:
  CodeEditorWindow();
  TkboSyntaxMemo* Memo() const { return FMemo; }
  // The script the window starts with.
  static QStringList SampleScript();

 private:
  TkboSyntaxMemo* FMemo;
};
