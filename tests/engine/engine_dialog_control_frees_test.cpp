// A dialog page's control that the script frees from the control's own
// event, while the window system is still in the widget's signal: the
// dialog and the report run on soundly (the sanitizers watch over that).
#include <QPushButton>

#include "model/data/kboDialogComponent.h"
#include "model/report/kboDialogForm.h"
#include "platform/kernel/kboClassBuilder.h"
#include "tests/engine/engine_fixture.h"

namespace {

// A control as an application's dialog library makes one.
class TkboTestButton : public TkboDialogControl {
  KBO_CLASS(TkboTestButton, TkboDialogControl)
 public:
  explicit TkboTestButton(TComponent* owner) : TkboDialogControl(owner) { InitControl(new QPushButton); }
};

}  // namespace

KBO_CLASS_INFO(TkboTestButton, c) { c.publish("OnClick"); }

namespace {

TEST_F(EngineTest, ADialogControlFreedInItsOwnClickRunsOn) {
  AddMemo(AddBand<TkboReportTitle>(page, QStringLiteral("Title1"), 0, 20), QStringLiteral("TitleMemo"),
          QStringLiteral("title"));
  auto* dialog = Make<TkboDialogPage>(report.get(), QStringLiteral("Dialog1"));
  auto* button = Make<TkboTestButton>(dialog, QStringLiteral("Button1"));
  button->SetBounds(10, 10, 80, 24);
  button->OnClick = QStringLiteral("Clicked");
  // A script error, if the library refuses the free, is caught and counted.
  report->SetScriptLanguage(QStringLiteral("PascalScript"));
  report->GetScriptText()->SetText(QStringLiteral(
      "var Clicks, Refused: Integer;\nprocedure Clicked(Sender: TObject);\nbegin\n  Clicks := Clicks + 1;\n"
      "  try\n    Sender.Free;\n  except\n    Refused := Refused + 1;\n  end;\nend;\nbegin\nend."));
  // The user clicks the dialog's button, and then once more if it is there.
  dialogs.OnShowModal = [&](QDialog& form) {
    for (int i = 0; i < 2; ++i)
      if (auto* widget = form.findChild<QPushButton*>()) widget->click();
    return int(mrOk);
  };
  // The run keeps the template: the control is the one the script frees.
  report->EngineOptions()->SetDestroyForms(false);
  EXPECT_TRUE(report->PrepareReport()) << report->Errors().Text().toStdString();
  EXPECT_GE(pages->Count(), 1);
  const int clicks = report->Script()->Variables(QStringLiteral("Clicks")).AsInteger();
  const int refused = report->Script()->Variables(QStringLiteral("Refused")).AsInteger();
  // Freed at the first click, or refused at both.
  if (refused == 0) {
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(report->FindObject(QStringLiteral("Button1")), nullptr);
  } else {
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(refused, 2);
  }
}

}  // namespace
