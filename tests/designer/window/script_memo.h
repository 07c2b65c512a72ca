// The code editor of the designer's window tests (plain lines, a caret,
// one selection, a search from the caret and the error bar's text), and a
// fixture whose designer window has it.
#pragma once

#include <gtest/gtest.h>

#include <QPointer>

#include "designer/seams/kboToolWindows.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboFindText.h"
#include "model/report/kboReport.h"
#include "platform/kernel/kboStringList.h"
#include "platform/ui/kboDialogs.h"
#include "tests/designer/window/null_syntax_memo.h"

class ScriptMemo : public NullSyntaxMemo {
 public:
  using NullSyntaxMemo::NullSyntaxMemo;
  QPoint GetPos() const override { return kboScriptPoint(FLines, FCaret); }
  void SetPos(int x, int y) override {
    FCaret = kboScriptOffset(FLines, {x, y});
    FSelLength = 0;
  }
  QString GetSelText() const override { return Text().mid(FCaret, FSelLength); }
  void SetSelText(const QString& text) override {
    const QString whole = Text();
    FLines.SetText(whole.left(FCaret) + text + whole.mid(FCaret + FSelLength));
    FCaret += int(text.size());
    FSelLength = 0;
  }
  bool Find(const QString& text, bool caseSensitive) override {
    const TkboTextMatch m = kboFindText(Text(), text, caseSensitive, FCaret);
    if (m.Start < 0) return false;
    FCaret = m.Start;
    FSelLength = m.Length;
    return true;
  }
  void SetErrorText(const QString& text) override { ErrorText = text; }
  QString Text() const { return kboScriptText(FLines); }
  int SelLength() const { return FSelLength; }
  QString ErrorText;

 private:
  int FCaret = 0;  // ASCII texts only: characters are units
  int FSelLength = 0;
};

class ScriptDesignerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kboToolFactories().SyntaxMemo = [](QWidget* parent) -> TkboCustomSyntaxMemo* {
      return new ScriptMemo(parent);
    };
    Report = kbo::Create<TkboReport>(nullptr);
  }
  void TearDown() override {
    delete Form.data();
    TObject::Free(Report);
    kboToolFactories().SyntaxMemo = nullptr;
  }
  // The window on the report, showing its first page after the data page.
  TkboDesignerForm& Open() {
    Form = static_cast<TkboDesignerForm*>(kboDesignerClass(nullptr, Report, false));
    Report->SetDesigner(Form);
    Form->show();
    Form->ReloadPages(1);
    return *Form;
  }
  ScriptMemo& Memo() const { return *static_cast<ScriptMemo*>(Form->CodeWindow()); }
  // The code page, its editor holding Text.
  void ShowScript(const QString& text) {
    Form->SetPage(nullptr);
    TStringList script;
    script.SetText(text);
    Memo().SetLines(script);
  }

  TestDialogService Dialogs;
  TkboReport* Report = nullptr;
  QPointer<TkboDesignerForm> Form;
};
