/*
 * Checks the About box's texts, its links and the result it ends with. The first two tests work on
 * a form they create themselves, while the last one opens it through kboOpenDialog, with a handler
 * of the dialog service acting as the user in place of a modal loop.
 */
#include <gtest/gtest.h>

#include "tests/designer/synthetic_input.h"

#include "designer/seams/kboDialogOpeners.h"
#include "editors/about/kboAboutForm.h"
#include "model/util/kboRes.h"
#include "platform/ui/kboDialogs.h"
#include "platform/ui/kboUrlOpener.h"
#include "tests/designer/test_designer.h"

namespace {

TEST(AboutFormTest, TextsAndTheNoticeOfTheCurrentYear) {
  // The date is passed in, so the year expected in the notice does not depend on the day the test
  // runs.
  TkboAboutForm form(nullptr, QDate(2031, 5, 17));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("About Kobalo"));
  EXPECT_EQ(form.Label2->text(), QStringLiteral("Version 5.0"));
  EXPECT_TRUE(form.Label3->text().contains(QStringLiteral("2031"))) << form.Label3->text().toStdString();
  EXPECT_EQ(form.Label4->text(), QStringLiteral("Visit our webpage for more info:"));
  EXPECT_EQ(form.Label6->text(), QStringLiteral("Sales:"));
  EXPECT_EQ(form.Label8->text(), QStringLiteral("Support:"));
  EXPECT_FALSE(form.Image1->pixmap().isNull());
  for (const TkboCaption& caption : TkboAboutForm::Captions()) {
    const QString key = QLatin1String(caption.Key);
    // A lookup that returns the key itself counts as a missing text.
    EXPECT_NE(kboResources().Get(key), key) << "no text for key " << caption.Key;
  }
}

TEST(AboutFormTest, LinksOpenThroughTheUrlOpenerAndTheBoxStays) {
  TestUrlOpener opener;
  TkboAboutForm form;
  form.show();
  for (QLabel* label : {form.Label7, form.Label9, form.Label5})
    synthetic_input::MouseClick(label, Qt::LeftButton);
  // The right click must add nothing, so three addresses are expected, in the order of the left
  // clicks.
  synthetic_input::MouseClick(form.Label7, Qt::RightButton);
  EXPECT_EQ(opener.Opened,
            QStringList({QStringLiteral("mailto:") + form.Label7->text(),
                         QStringLiteral("mailto:") + form.Label9->text(), form.Label5->text()}));
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.result(), 0);
}

TEST(AboutFormTest, EscapeCancelsAndOkConfirms) {
  TestDesigner designer;
  TestDialogService dialogs;
  const std::function<void(TkboAboutForm&)> ways[] = {
      [](TkboAboutForm& form) { synthetic_input::KeyClick(&form, Qt::Key_Escape); },
      [](TkboAboutForm& form) { synthetic_input::KeyClick(form.Button1, Qt::Key_Escape); },
      [](TkboAboutForm& form) { form.Button1->click(); },
  };
  const int expected[] = {mrCancel, mrCancel, mrOk};
  for (int i = 0; i < 3; ++i) {
    // No way of closing gives -1, so this value would remain if the handler never ran.
    int result = -1;
    dialogs.OnShowModal = [&](QDialog& dialog) {
      auto& form = static_cast<TkboAboutForm&>(dialog);
      form.show();
      // Each entry of ways pairs with the same index of expected, so both arrays must keep the
      // same order.
      ways[i](form);
      result = form.result();
      EXPECT_FALSE(form.isVisible());
      return result;
    };
    // Only mrOk is reported as true: index 2 gives true, the two Escape ways give false.
    EXPECT_EQ(kboOpenDialog(TkboDesignerDialog::ddAbout, designer), expected[i] == mrOk);
    EXPECT_EQ(result, expected[i]);
  }
}

}  // namespace
