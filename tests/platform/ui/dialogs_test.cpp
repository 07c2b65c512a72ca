// The message boxes of the Qt dialog service, shown offscreen and answered
// as soon as they show.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "platform/ui/kboDialogs.h"

namespace {

// A window manager's title bar holds the caption, mostly bold, beside the
// window's icon and its three buttons, each about a line high and square: a
// box narrower than that shows its caption cut ("Inf...ion").
TEST(MessageBoxes, AreWideEnoughForTheirCaption) {
  struct Case {
    const char* Text;
    const char* Caption;
    int Flags;
  };
  const Case cases[] = {
      {"Text not found", "Information", MB_ICONINFORMATION},
      {"x", "Printer selected is not valid", MB_ICONERROR},
      {"Save the changes?", "Confirm", MB_YESNOCANCEL | MB_ICONQUESTION},
  };
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  const QFontMetrics metrics(font);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Caption);
    int width = 0;
    QString shown;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      width = box->width();
      shown = box->text();
      box->buttons().front()->click();
    });
    Dialogs().MessageBox(QString::fromLatin1(c.Text), QString::fromLatin1(c.Caption), c.Flags);
    EXPECT_EQ(shown, QString::fromLatin1(c.Text));
    const int needed = metrics.horizontalAdvance(QString::fromLatin1(c.Caption)) + 4 * (metrics.height() + 4);
    EXPECT_GE(width, needed);
  }
}

// Yes, No, Cancel and All: each button answers its own ID, closing the box
// answers Cancel.
TEST(MessageBoxes, TheFourButtonQuestionAnswersEachButton) {
  const struct {
    const char* Button;  // null: the box is closed
    int Answer;
  } cases[] = {{"&Yes", IDYES}, {"&No", IDNO}, {"Cancel", IDCANCEL}, {"&All", IDALL}, {nullptr, IDCANCEL}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Button ? c.Button : "closed");
    QStringList captions;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      for (QAbstractButton* button : box->buttons()) captions << button->text();
      for (QAbstractButton* button : box->buttons())
        if (c.Button && button->text() == QLatin1String(c.Button)) return button->click();
      box->reject();
    });
    EXPECT_EQ(Dialogs().MessageBox("Replace?", "Confirm", MB_YESNOCANCELALL | MB_ICONQUESTION), c.Answer);
    captions.sort();
    EXPECT_EQ(captions, QStringList({"&All", "&No", "&Yes", "Cancel"}));
  }
}

}  // namespace
