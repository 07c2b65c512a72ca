// A dialog opened from another dialog stands over it, so that it gives the
// focus back to that dialog when it closes: the designer's openers and the
// common dialogs take the modal dialog on top as their parent, and the
// designer only when no dialog shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <functional>

#include "designer/seams/kboDialogOpeners.h"
#include "model/objects/kboFrame.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboPage.h"
#include "platform/graphics/kboFont.h"
#include "platform/ui/kboDialogs.h"
#include "tests/designer/test_designer.h"

namespace {

TEST(NestedDialogsTest, ADialogOpenedFromADialogStandsOverIt) {
  TestDesigner designer;
  TestDialogService dialogs;
  auto* memo = kbo::Create<TkboMemoView>(designer.ReportPage());
  memo->SetName(QStringLiteral("Memo1"));
  TkboFrame frame;
  TFont font;
  const auto open = [&designer](TkboDesignerDialog dialog, TObject* object) {
    return [&designer, dialog, object] { kboOpenDialog(dialog, designer, object); };
  };
  // Without a dialog showing, each stands over the designer, but the font
  // dialog, which stands over the active window.
  const struct {
    const char* What;
    std::function<void()> Open;
    QWidget* Alone;
  } cases[] = {
      {"the expression editor", [&] { kboInsertExpression(designer, QString()); }, &designer},
      {"the memo editor", open(TkboDesignerDialog::ddMemo, memo), &designer},
      {"the highlight editor", open(TkboDesignerDialog::ddHighlight, memo), &designer},
      {"the display format editor", open(TkboDesignerDialog::ddDisplayFormat, memo), &designer},
      {"the hyperlink editor", open(TkboDesignerDialog::ddHyperlink, memo), &designer},
      {"the fill editor", open(TkboDesignerDialog::ddFill, memo), &designer},
      {"the frame editor", open(TkboDesignerDialog::ddFrame, &frame), &designer},
      {"the font dialog", open(TkboDesignerDialog::ddFont, &font), QApplication::activeWindow()},
  };
  QWidget* parent = nullptr;
  dialogs.OnShowModal = [&parent](QDialog& dialog) {
    parent = dialog.parentWidget();
    return int(mrCancel);
  };
  // The dialog the user is in when the next one opens.
  QDialog opener;
  opener.setWindowModality(Qt::ApplicationModal);
  for (const bool nested : {false, true}) {
    opener.setVisible(nested);
    ASSERT_EQ(QApplication::activeModalWidget(), nested ? &opener : nullptr);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.What) + (nested ? " from a dialog" : " from the designer"));
      parent = nullptr;
      c.Open();
      EXPECT_EQ(parent, nested ? &opener : c.Alone);
    }
  }
}

}  // namespace
