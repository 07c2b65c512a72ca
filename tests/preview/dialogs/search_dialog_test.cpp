// The find dialog: its captions, the text it remembers between dialogs (only
// when confirmed), the text selected on opening, options that are never
// remembered, and the replace panel that takes room only when shown.
#include <gtest/gtest.h>

#include "preview/dialogs/kboSearchDialog.h"
#include "tests/preview/dialogs/dialog_testutil.h"

namespace {

using kbotest::AnswerWith;
using kbotest::Type;

class SearchDialog : public ::testing::Test {
 protected:
  void TearDown() override { TkboSearchDialog::SetLastText(QString()); }
  // One dialog run as the user answers it; the result is its modal result.
  int Run(std::function<void(TkboSearchDialog&)> user) {
    AnswerWith<TkboSearchDialog>(Dialogs, std::move(user));
    TkboSearchDialog dialog;
    return Dialogs.ShowModal(dialog);
  }
  TestDialogService Dialogs;
};

TEST_F(SearchDialog, Captions) {
  TkboSearchDialog d;
  const std::pair<QString, const char*> captions[] = {
      {d.windowTitle(), "Find Text"},
      {d.TextL->text(), "Text to find:"},
      {d.SearchL->title(), "Search options"},
      {d.ReplaceL->text(), "Replace with"},
      {d.TopCB->text(), "Search from beginning"},
      {d.CaseCB->text(), "Case sensitive"},
      {d.OkB->text(), "OK"},
      {d.CancelB->text(), "Cancel"},
  };
  for (const auto& [shown, expected] : captions) EXPECT_EQ(shown, QString::fromUtf8(expected));
  EXPECT_TRUE(d.OkB->isDefault());
}

TEST_F(SearchDialog, TheLastConfirmedTextOpensSelectedAndTheOptionsUnchecked) {
  struct Step {
    const char* Name;
    const char* Typed;  // replaces the selected text
    bool Ok;
    const char* Opened;  // the text the dialog opened with
  };
  const Step steps[] = {
      {"the first opens empty", "alpha", true, ""},
      {"OK keeps the text", "beta", false, "alpha"},
      {"Cancel keeps the previous one", "gamma", true, "alpha"},
      {"a later OK replaces it", "", true, "gamma"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.Name);
    QString opened, selected;
    bool optionsChecked = true;
    const int result = Run([&](TkboSearchDialog& d) {
      opened = d.TextE->text();
      selected = d.TextE->selectedText();
      optionsChecked = d.CaseCB->isChecked() || d.TopCB->isChecked();
      d.CaseCB->setChecked(true);
      d.TopCB->setChecked(true);
      // Typing overwrites the selection.
      Type(d.TextE, QString::fromUtf8(s.Typed));
      if (!*s.Typed) d.TextE->clear();
      (s.Ok ? d.OkB : d.CancelB)->click();
    });
    EXPECT_EQ(result, s.Ok ? mrOk : mrCancel);
    EXPECT_EQ(opened, QString::fromUtf8(s.Opened));
    EXPECT_EQ(selected, opened);
    EXPECT_FALSE(optionsChecked);
  }
  EXPECT_EQ(TkboSearchDialog::LastText(), QString());
}

TEST_F(SearchDialog, TheReplacePanelTakesRoomOnlyWhenShown) {
  TkboSearchDialog d;
  d.show();
  QApplication::processEvents();
  const int without = d.height();
  EXPECT_FALSE(d.ReplacePanel->isVisible());
  d.ReplacePanel->show();
  QApplication::processEvents();
  EXPECT_GE(d.height(), without + d.ReplacePanel->height());
  EXPECT_GT(d.ReplacePanel->height(), d.ReplaceE->height());
  // Stacked: find field, replace field, options and buttons.
  EXPECT_LT(d.Panel2->y(), d.ReplacePanel->y());
  EXPECT_LT(d.ReplacePanel->y(), d.Panel3->y());
}

}  // namespace
