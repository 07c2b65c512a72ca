// A code editor for the designer's window tests that does nothing: each
// test editor overrides what it watches.
#pragma once

#include "designer/seams/kboToolWindows.h"
#include "platform/kernel/kboStringList.h"

// A code editor that keeps its lines and otherwise ignores what it is told, answering queries with
// fixed values. It lets a test editor such as ScriptMemo override only the calls it needs. State
// set through one method, such as a position or break point, therefore never shows in another.
class NullSyntaxMemo : public TkboCustomSyntaxMemo {
 public:
  using TkboCustomSyntaxMemo::TkboCustomSyntaxMemo;
  TStrings& GetLines() override { return FLines; }
  // Assign is handed a non-const pointer, hence the cast. Modified still answers false afterwards.
  void SetLines(const TStrings& lines) override { FLines.Assign(const_cast<TStrings*>(&lines)); }
  bool Modified() const override { return false; }
  void SetModified(bool) override {}
  QString Syntax() const override { return {}; }
  void SetSyntax(const QString&) override {}
  QPoint GetPos() const override { return {1, 1}; }
  void SetPos(int, int) override {}
  QString GetSelText() const override { return {}; }
  void SetSelText(const QString&) override {}
  void SelectAll() override {}
  void ClearSel() override {}
  void CutToClipboard() override {}
  void CopyToClipboard() override {}
  void PasteFromClipboard() override {}
  void Undo() override {}
  // Always reports no match, so a caller sees the search as failed.
  bool Find(const QString&, bool) override { return false; }
  int ActiveLine() const override { return 0; }
  void SetActiveLine(int) override {}
  void SetErrorText(const QString&) override {}
  bool IsBreakPoint(int) const override { return false; }
  void AddBreakPoint(int, const QString&) override {}
  void DeleteBreakPoint(int) override {}
  void ToggleBreakPoint(int, const QString&) override {}
  QString GetBreakPointCondition(int) const override { return {}; }
  bool IsExecutableLine(int) const override { return true; }
  void SetExecutableLine(int, bool) override {}
  int BreakPointCount() const override { return 0; }
  void DeleteF4BreakPoints(int) override {}
  void ClearLineMarks() override {}
  void SetOnCodeCompletion(const TCodeCompletionEvent&) override {}

 protected:
  // Protected so that derived editors can work on the lines directly.
  TStringList FLines;
};
