// The message boxes of the Qt dialog service, shown offscreen and answered
// as soon as they show.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include "platform/graphics/kboFont.h"
#include "platform/ui/kboCommonDialogs.h"
#include "platform/ui/kboDialogs.h"
#include "platform/ui/kboFontColorDialog.h"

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

// Return presses the default button: the first, or the second where the
// flags ask for it, as a question that grants access does (No). The test
// service answers Return alike.
TEST(MessageBoxes, ReturnAnswersTheDefaultButton) {
  const struct {
    int Flags;
    int Answer;
  } cases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL, IDOK},
      {MB_YESNO, IDYES},
      {MB_YESNOCANCEL, IDYES},
      {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCELALL | MB_DEFBUTTON2, IDNO},
      {MB_OK | MB_DEFBUTTON2, IDOK},  // a box of one button has no second
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Flags);
    QTimer::singleShot(0, [] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      // Where the window system would deliver the key.
      QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : box;
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(target, &press);
      QApplication::sendEvent(target, &release);
      // A box that Return did not close fails the case, and goes.
      QTimer::singleShot(0, [open = QPointer<QMessageBox>(box)] {
        if (open) open->reject();
      });
    });
    EXPECT_EQ(Dialogs().MessageBox("Open it?", "Confirm", c.Flags), c.Answer);
    EXPECT_EQ(kboDefaultAnswer(c.Flags), c.Answer);
    TestDialogService service;
    service.DefaultAnswer = TestDialogService::PressReturn;
    EXPECT_EQ(service.MessageBox("Open it?", "Confirm", c.Flags), c.Answer);
  }
}

// Each bidirectional control shows as a mark; the characters beside their
// ranges, and right-to-left letters, stay as they are.
TEST(MessageBoxes, MarkEveryBidirectionalControl) {
  for (const int c :
       {0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069, 0x200E, 0x200F, 0x061C}) {
    const QString mark = QStringLiteral("[U+%1]").arg(c, 4, 16, QLatin1Char('0')).toUpper();
    EXPECT_EQ(kboMarkBidiControls(QStringLiteral("a") + QChar(c) + u'b'), QStringLiteral("a") + mark + u'b')
        << mark.toStdString();
  }
  const QString untouched = QStringLiteral(
      "\u2029\u202F\u2065\u206A\u200D\u2010\u061B\u061D"
      "\u05D0\u0627 <b>[U+202E]</b>");
  EXPECT_EQ(kboMarkBidiControls(untouched), untouched);
}

// A message names what a file says: its markup shows as written, and a
// right-to-left override cannot turn a name around, in the text or the
// caption.
TEST(MessageBoxes, ShowTheirTextsPlainWithBidirectionalControlsMarked) {
  Qt::TextFormat format = Qt::AutoText;
  QString shown, caption;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    format = box->textFormat();
    shown = box->text();
    caption = box->windowTitle();
    box->buttons().front()->click();
  });
  Dialogs().MessageBox(QStringLiteral("Open \"<h1>Pay</h1><br>invoice\u202Efdp.desktop\"?"),
                       QStringLiteral("\u202Eecnamrofni"), MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_EQ(shown, QStringLiteral("Open \"<h1>Pay</h1><br>invoice[U+202E]fdp.desktop\"?"));
  EXPECT_EQ(caption, QStringLiteral("[U+202E]ecnamrofni"));
}

// The font dialog takes the colour with the font. What the user leaves
// alone stays: a face this system lacks (shown as another), the size, a
// colour of no entry of the box. "Other..." picks any colour through the
// colour dialog, and a cancelled one goes back to the colour chosen.
TEST(FontDialog, ChoosesTheColourAndKeepsWhatIsLeftAlone) {
  TestDialogService dialogs;
  TFont font;
  font.SetName(QStringLiteral("No Such Face"));
  font.SetSize(9);
  font.SetColor(0x123456);
  TFontDialog dialog(nullptr);
  dialog.SetFont(&font);
  dialogs.OnShowModal = [](QDialog&) { return int(mrOk); };
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.Font()->Name(), QStringLiteral("No Such Face"));
  EXPECT_EQ(dialog.Font()->Size(), 9);
  EXPECT_EQ(dialog.Font()->Color(), 0x123456);

  const struct {
    const char* What;
    int ColorAnswer;
    TColor Chosen;
  } cases[] = {{"another colour", mrOk, 0x00FF80}, {"the colour dialog cancelled", mrCancel, clBlue}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    dialogs.OnShowModal = [&c](QDialog& shown) {
      if (auto* colours = qobject_cast<QColorDialog*>(&shown)) {
        colours->setCurrentColor(QColor(0x80, 0xFF, 0x00));
        return c.ColorAnswer;
      }
      auto& fonts = dynamic_cast<TkboFontColorDialog&>(shown);
      fonts.SetCurrentColor(clBlue);
      QComboBox& box = fonts.ColorBox();
      box.setCurrentIndex(box.count() - 1);
      emit box.activated(box.count() - 1);
      EXPECT_EQ(box.currentText(),
                c.ColorAnswer == mrOk ? QStringLiteral("#80FF00") : QStringLiteral("Blue"));
      return int(mrOk);
    };
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Font()->Color(), c.Chosen);
  }
}

// Each colour is listed once, by its look: the default colour is the Black
// entry (and stays the default colour while that is chosen), not a second
// "#000000". A colour of its own is shown whole, also when it comes after
// the box was shown, and the sample writes in the chosen colour.
TEST(FontDialog, ListsEachColourOnceShowsItWholeAndInTheSample) {
  TFont font;
  ASSERT_EQ(font.Color(), clDefault);
  TkboFontColorDialog dialog(font);
  dialog.show();
  QComboBox& box = dialog.ColorBox();
  EXPECT_EQ(box.currentText(), QStringLiteral("Black"));
  EXPECT_EQ(box.findText(QStringLiteral("#000000")), -1);
  EXPECT_EQ(box.count(), 17) << "sixteen colours and Other...";
  TFont applied;
  applied.SetColor(clRed);
  dialog.ApplyTo(applied);
  EXPECT_EQ(applied.Color(), clDefault) << "left alone";
  const auto sampleColour = [&dialog] {
    const auto* sample = dialog.Fonts().findChild<QLineEdit*>(QStringLiteral("qt_fontDialog_sampleEdit"));
    return sample ? sample->palette().color(QPalette::Text) : QColor();
  };
  EXPECT_EQ(sampleColour(), QColor(Qt::black));

  dialog.SetCurrentColor(0xCC6600);  // #0066CC
  QApplication::processEvents();
  EXPECT_EQ(box.currentText(), QStringLiteral("#0066CC"));
  EXPECT_EQ(sampleColour(), QColor(0x00, 0x66, 0xCC));
  // As wide as a box that had the entry from the start needs.
  QComboBox fresh;
  for (int i = 0; i < box.count(); ++i) fresh.addItem(box.itemIcon(i), box.itemText(i));
  EXPECT_GE(box.width(), fresh.sizeHint().width());
  dialog.ApplyTo(applied);
  EXPECT_EQ(applied.Color(), 0xCC6600);
}

}  // namespace
