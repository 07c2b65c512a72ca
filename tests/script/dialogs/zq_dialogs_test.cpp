// The dialogs library of scripts: its types, message boxes and input
// dialogs answered through the dialog service, the common dialogs, and
// the cancel answers of an unattended script.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>

#include "platform/ui/kboCommonDialogs.h"
#include "platform/ui/kboDialogs.h"
#include "platform/ui/kboFontColorDialog.h"
#include "tests/script/classes/zq_classes_fixture.h"

namespace {

class ZqDialogs : public ZqClassesLib {
 protected:
  // The next modal dialog is answered by Answer.
  void Answer(std::function<int(QDialog&)> answer) { Dialogs.OnShowModal = std::move(answer); }
  // A message box is answered with its button Std; what it showed is kept.
  void Press(QMessageBox::StandardButton std) {
    Answer([this, std](QDialog& dialog) {
      auto& box = dynamic_cast<QMessageBox&>(dialog);
      Shown.clear();
      for (QAbstractButton* b : box.buttons()) Shown << b->text().remove(u'&');
      Icon = box.icon();
      box.button(std)->click();
      return mrOk;
    });
  }

  TestDialogService Dialogs;
  QStringList Shown;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
};

// The registered types: values by position, sets by bit, members split at
// commas however they are spaced.
TEST_F(ZqDialogs, TypesAndMembers) {
  EXPECT_EQ(Pascal("begin Print(cdSolidColor); Print(fdNoVectorFonts); Print(fdWysiwyg); Print(fsComboBox);"
                   " Print(fdBoth); Print(prPageNums); Print(poWarning); Print(mtCustom); Print(mbHelp);"
                   " Print(ofEnableSizing); Print(ofNoChangeDir) end."),
            (QStringList{"8", "1024", "4096", "1", "2", "2", "8", "4", "1024", "524288", "8"}));
}

// MessageDlg shows Qt's buttons for the set and gives the modal result of
// the one pressed.
TEST_F(ZqDialogs, MessageDlgAnswers) {
  struct Case {
    const char* Call;
    QMessageBox::StandardButton Pressed;
    QStringList Buttons;
    QMessageBox::Icon Icon;
    const char* Result;
  } cases[] = {
      {"MessageDlg('Sure?', mtConfirmation, mbYes + mbNo, 0)",
       QMessageBox::Yes,
       {"Yes", "No"},
       QMessageBox::Question,
       "6"},
      {"MessageDlg('Sure?', mtConfirmation, mbYes + mbNo, 0)",
       QMessageBox::No,
       {"Yes", "No"},
       QMessageBox::Question,
       "7"},
      {"MessageDlg('Oops', mtError, mbAbort + mbRetry + mbIgnore, 0)",
       QMessageBox::Ignore,
       {"Abort", "Retry", "Ignore"},
       QMessageBox::Critical,
       "5"},
      {"MessageDlg('Hm', mtWarning, mbOK + mbCancel, 0)",
       QMessageBox::Cancel,
       {"OK", "Cancel"},
       QMessageBox::Warning,
       "2"},
      {"MessageDlg('Many', mtInformation, mbYesToAll + mbNoToAll, 0)",
       QMessageBox::NoToAll,
       {"Yes to All", "No to All"},
       QMessageBox::Information,
       "9"},
      // An empty set shows OK.
      {"MessageDlg('Plain', mtCustom, 0, 0)", QMessageBox::Ok, {"OK"}, QMessageBox::NoIcon, "1"},
  };
  for (const Case& c : cases) {
    Press(c.Pressed);
    EXPECT_EQ(Pascal(QStringLiteral("begin Print(%1) end.").arg(QLatin1String(c.Call))),
              QStringList{c.Result})
        << c.Call;
    QStringList shown = Shown;
    shown.sort();
    QStringList expected = c.Buttons;
    expected.sort();
    EXPECT_EQ(shown, expected) << c.Call;
    EXPECT_EQ(Icon, c.Icon) << c.Call;
  }
  // Closed without a button: the cancel answer.
  Answer([](QDialog&) { return mrCancel; });
  EXPECT_EQ(Pascal("begin Print(MessageDlg('x', mtWarning, mbYes + mbNo, 0)) end."), QStringList{"2"});
}

// The text is the script's, so the file's: it shows as plain text, as
// ShowMessage's does.
TEST_F(ZqDialogs, MessageDlgShowsPlainText) {
  Qt::TextFormat format = Qt::AutoText;
  QString text;
  Answer([&](QDialog& dialog) {
    auto& box = dynamic_cast<QMessageBox&>(dialog);
    format = box.textFormat();
    text = box.text();
    box.buttons().front()->click();
    return mrOk;
  });
  EXPECT_EQ(Pascal("begin Print(MessageDlg('<h1>Pay</h1><br>now', mtWarning, mbOK, 0)) end."),
            QStringList{"1"});
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_EQ(text, QStringLiteral("<h1>Pay</h1><br>now"));
}

// InputQuery writes its third argument back, confirmed or not; InputBox
// gives the default when cancelled.
TEST_F(ZqDialogs, InputDialogs) {
  struct Case {
    int Result;  // of the dialog
    QStringList Printed;
  } cases[] = {
      {mrOk, {"True", "typed", "typed"}},
      {mrCancel, {"False", "start", "dflt"}},
  };
  for (const Case& c : cases) {
    Answer([&](QDialog& dialog) {
      auto& input = dynamic_cast<QInputDialog&>(dialog);
      EXPECT_EQ(input.windowTitle(), "Cap");
      EXPECT_EQ(input.labelText(), "Prompt");
      input.setTextValue(QStringLiteral("typed"));
      return c.Result;
    });
    EXPECT_EQ(Pascal("var S: String; begin S := 'start'; Print(InputQuery('Cap', 'Prompt', S)); Print(S);"
                     " Print(InputBox('Cap', 'Prompt', 'dflt')) end."),
              c.Printed);
  }
  // The value as the dialog left it: the initial text, untouched.
  Answer([](QDialog& dialog) {
    EXPECT_EQ(dynamic_cast<QInputDialog&>(dialog).textValue(), "start");
    return mrOk;
  });
  EXPECT_EQ(Pascal("var S: String; begin S := 'start'; InputQuery('C', 'P', S); Print(S) end."),
            QStringList{"start"});
}

// Unattended, nothing is shown and each gives its cancel answer.
TEST_F(ZqDialogs, UnattendedGivesCancelAnswers) {
  S->Unattended = true;
  int shown = 0;
  Answer([&](QDialog&) {
    ++shown;
    return mrOk;
  });
  EXPECT_EQ(Pascal("var S: String; D: TOpenDialog; begin S := 'kept';"
                   " Print(MessageDlg('x', mtConfirmation, mbYes + mbNo, 0)); Print(InputQuery('C', 'P', S));"
                   " Print(S); Print(InputBox('C', 'P', 'dflt')); D := TOpenDialog.Create(nil);"
                   " Print(D.Execute); D.Free end."),
            (QStringList{"2", "False", "kept", "dflt", "False"}));
  EXPECT_EQ(shown, 0);
}

// The common dialogs: shown through the service, their choice taken back
// only when confirmed.
TEST_F(ZqDialogs, CommonDialogsExecute) {
  Answer([](QDialog& dialog) {
    auto& files = dynamic_cast<QFileDialog&>(dialog);
    EXPECT_EQ(files.windowTitle(), "Pick");
    EXPECT_EQ(files.acceptMode(), QFileDialog::AcceptSave);
    // A name that shows its patterns already keeps them once.
    EXPECT_EQ(files.nameFilters(), (QStringList{"Text (*.txt *.text)", "Report (*.kbt)", "All (*)"}));
    files.selectFile(QStringLiteral("/tmp/chosen.txt"));
    return mrOk;
  });
  EXPECT_EQ(
      Pascal("var D: TSaveDialog; begin D := TSaveDialog.Create(nil); D.Title := 'Pick';"
             " D.Filter := 'Text|*.txt;*.text|Report (*.kbt)|*.kbt|All|*'; D.Options := ofOverwritePrompt;"
             " Print(D.Execute); Print(D.FileName); D.Free end."),
      (QStringList{"True", "/tmp/chosen.txt"}));
  Answer([](QDialog& dialog) {
    dynamic_cast<QColorDialog&>(dialog).setCurrentColor(QColor(0x11, 0x22, 0x33));
    return mrOk;
  });
  EXPECT_EQ(Pascal("var D: TColorDialog; begin D := TColorDialog.Create(nil); Print(D.Execute);"
                   " Print(D.Color); D.Free end."),
            (QStringList{"True", QString::number(0x332211)}));
  // The font dialog's choice, its colour too, confirmed and cancelled.
  auto* fonts = Host<TFontDialog>(QStringLiteral("F"), nullptr);
  fonts->Font()->SetSize(9);
  QFont chosen;  // as the dialog holds it: the fonts installed decide the face
  for (const int result : {mrCancel, mrOk}) {
    Answer([result, &chosen](QDialog& dialog) {
      auto& fontDialog = dynamic_cast<TkboFontColorDialog&>(dialog);
      fontDialog.Fonts().setCurrentFont(QFont(QStringLiteral("Serif"), 17));
      fontDialog.SetCurrentColor(0x123456);
      chosen = fontDialog.Fonts().currentFont();
      return result;
    });
    EXPECT_EQ(Pascal("begin Print(F.Execute); Print(F.Font.Color) end."),
              (QStringList{result == mrOk ? "True" : "False",
                           QString::number(result == mrOk ? 0x123456 : clDefault)}));
    EXPECT_EQ(fonts->Font()->Size(), result == mrOk ? 17 : 9);
  }
  EXPECT_EQ(fonts->Font()->Name(), chosen.family());
}

}  // namespace
