/*
 * Checks the editor of a string list by acting as its user. EditLines puts a handler in place of
 * the modal run, lets it show the form and play a test's key presses or clicks, and returns the
 * form's result to kboEditLines. What comes back is whether the edit was confirmed and the list
 * after it. The list must change only on a confirmed edit.
 */
#include <gtest/gtest.h>

#include "tests/designer/synthetic_input.h"

#include "designer/dialogs/kboEditStrings.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboStringList.h"
#include "platform/ui/kboDialogs.h"

namespace {

// Runs kboEditLines on two lines; Act plays the user in the shown dialog.
struct LinesRun {
  bool Confirmed;
  QStringList Lines;
};
LinesRun EditLines(std::function<void(TkboStringsEditorForm&)> act) {
  TestDialogService dialogs;
  dialogs.OnShowModal = [&](QDialog& dialog) {
    // The cast relies on kboEditLines opening a form of this class; nothing checks it at run time.
    auto& form = static_cast<TkboStringsEditorForm&>(dialog);
    form.show();
    act(form);
    // The form was shown without a modal loop, so its own result, as set by accepting or
    // rejecting, stands for the return value.
    return form.result();
  };
  TStringList lines;
  lines.SetText(QStringLiteral("one\ntwo"));
  const bool confirmed = kboEditLines(lines);
  QStringList text;
  for (int i = 0; i < lines.Count(); ++i) text << lines[i];
  return {confirmed, text};
}

void TypeAtEnd(TkboStringsEditorForm& form, const QString& text) {
  // Moved to the end first, so that the text joins the last line: typing 2 turns two into two2.
  form.Memo->moveCursor(QTextCursor::End);
  synthetic_input::KeyClicks(form.Memo, text);
}

TEST(EditStringsTest, CtrlEnterConfirmsTheTypedLines) {
  const LinesRun run = EditLines([](TkboStringsEditorForm& form) {
    TypeAtEnd(form, QStringLiteral("2"));
    synthetic_input::KeyClick(form.Memo, Qt::Key_Return, Qt::NoModifier,
                              QStringLiteral("\r"));  // a line break, not the end
    EXPECT_TRUE(form.isVisible());
    TypeAtEnd(form, QStringLiteral("three"));
    synthetic_input::KeyClick(form.Memo, Qt::Key_Return, Qt::ControlModifier, QStringLiteral("\r"));
  });
  EXPECT_TRUE(run.Confirmed);
  EXPECT_EQ(run.Lines, QStringList({QStringLiteral("one"), QStringLiteral("two2"), QStringLiteral("three")}));
}

TEST(EditStringsTest, OkButtonConfirms) {
  const LinesRun run = EditLines([](TkboStringsEditorForm& form) {
    TypeAtEnd(form, QStringLiteral("!"));
    form.OkB->trigger();
  });
  EXPECT_TRUE(run.Confirmed);
  EXPECT_EQ(run.Lines, QStringList({QStringLiteral("one"), QStringLiteral("two!")}));
}

TEST(EditStringsTest, EveryWayOutButOkLeavesTheListAlone) {
  const std::function<void(TkboStringsEditorForm&)> cancels[] = {
      [](TkboStringsEditorForm& form) { synthetic_input::KeyClick(form.Memo, Qt::Key_Escape); },
      [](TkboStringsEditorForm& form) { form.CancelB->trigger(); },
      [](TkboStringsEditorForm& form) { form.close(); },  // the title bar's close box
  };
  for (const auto& cancel : cancels) {
    // Each way out gets a new form and a new list, so one cannot cover for another.
    const LinesRun run = EditLines([&](TkboStringsEditorForm& form) {
      TypeAtEnd(form, QStringLiteral("lost"));
      cancel(form);
    });
    EXPECT_FALSE(run.Confirmed);
    EXPECT_EQ(run.Lines, QStringList({QStringLiteral("one"), QStringLiteral("two")}));
  }
}

TEST(EditStringsTest, ResourceTextsAndLayout) {
  TkboStringsEditorForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Lines"));
  EXPECT_EQ(form.CancelB->toolTip(), QStringLiteral("Cancel"));
  EXPECT_EQ(form.OkB->toolTip(), QStringLiteral("OK"));
  EXPECT_EQ(form.Memo->lineWrapMode(), QPlainTextEdit::NoWrap);
  for (const TkboCaption& caption : TkboStringsEditorForm::Captions()) {
    const QString key = QLatin1String(caption.Key);
    // Get answers an unknown key with the key itself, so a text equal to its key means a missing
    // resource.
    EXPECT_NE(kboResources().Get(key), key) << "no text for key " << caption.Key;
  }
}

}  // namespace
