// The barcode dialog: what it loads from the object, what OK writes, the
// zooms it refuses (nothing written, the dialog stays open) and the sample
// it draws, read back by the barcode tests' reader.
#include <gtest/gtest.h>

#include <QMenu>
#include "editors/barcode/kboBarcodeEditor.h"
#include "editors/barcode/kboBarcodeEditorForm.h"
#include "editors/common/kboNumberField.h"
#include "model/data/kboDataSet.h"
#include "model/data/kboReportDataSets.h"
#include "model/objects/kboBarcode.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboPage.h"
#include "tests/barcode/barcode_testutil.h"
#include "tests/editors/answering_designer.h"
#include "tests/preview/dialogs/dialog_testutil.h"

namespace {

using kbotest::AnswerWith;
using kbotest::Retype;

class BarcodeEditor : public ::testing::Test {
 protected:
  BarcodeEditor() {
    auto* band = kbo::Create<TkboReportTitle>(designer.Report());
    band->SetParent(designer.ReportPage());
    barcode = kbo::Create<TkboBarCodeView>(designer.Report());
    barcode->SetParent(band);
    barcode->SetExpression(QStringLiteral("<Orders.\"Code\">"));
    barcode->SetBarType(bcCodeEAN8);
    barcode->SetZoom(2);
  }
  // The dialog as the user answers it; whether it was confirmed.
  bool Run(std::function<void(TkboBarcodeEditorForm&)> user) {
    AnswerWith<TkboBarcodeEditorForm>(dialogs, std::move(user));
    return kboOpenBarcodeEditor(designer, barcode);
  }

  AnsweringDesigner designer;
  TkboBarCodeView* barcode;
  TestDialogService dialogs;
};

TEST_F(BarcodeEditor, LoadsTheObjectAndOkWritesEveryField) {
  barcode->SetRotation(45);
  barcode->SetShowText(false);
  EXPECT_TRUE(Run([](TkboBarcodeEditorForm& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Barcode Editor"));
    ASSERT_EQ(d.TypeCB->count(), 25);
    EXPECT_EQ(d.TypeCB->itemText(0), QStringLiteral("2_5_interleaved"));
    EXPECT_EQ(d.TypeCB->itemText(24), QStringLiteral("EAN128C"));
    EXPECT_EQ(d.TypeCB->currentIndex(), int(bcCodeEAN8));
    EXPECT_EQ(d.CodeE->currentText(), QStringLiteral("<Orders.\"Code\">"));
    EXPECT_EQ(d.ZoomE->text(), QStringLiteral("2"));
    EXPECT_FALSE(d.ViewTextCB->isChecked());
    // A rotation the buttons don't know opens as 0 degrees.
    EXPECT_TRUE(d.Rotation0RB->isChecked());
    d.TypeCB->setCurrentIndex(int(bcCode128));
    d.CalcCheckSumCB->setChecked(true);
    d.ViewTextCB->setChecked(true);
    Retype(d.ZoomE, QStringLiteral("1,5"));
    d.OkB->click();
  }));
  EXPECT_EQ(barcode->Rotation(), 0);
  EXPECT_EQ(barcode->BarType(), bcCode128);
  EXPECT_TRUE(barcode->CalcCheckSum());
  EXPECT_TRUE(barcode->ShowText());
  EXPECT_DOUBLE_EQ(barcode->Zoom(), 1.5);

  EXPECT_TRUE(Run([](TkboBarcodeEditorForm& d) {
    d.Rotation270RB->setChecked(true);
    d.OkB->click();
  }));
  EXPECT_EQ(barcode->Rotation(), 270);
  EXPECT_FALSE(Run([](TkboBarcodeEditorForm& d) {
    d.Rotation90RB->setChecked(true);
    d.CancelB->click();
  }));
  EXPECT_EQ(barcode->Rotation(), 270);
}

// A zoom that is no number, or none the drawing keeps (0 and below), marks
// the field and keeps the dialog open; nothing before it was written.
TEST_F(BarcodeEditor, ABadZoomWritesNothingAndKeepsTheDialogOpen) {
  for (const QString& zoom : {QStringLiteral("x"), QStringLiteral("0"), QStringLiteral("-1"), QString()}) {
    EXPECT_FALSE(Run([&zoom](TkboBarcodeEditorForm& d) {
      d.CodeE->setEditText(QStringLiteral("123"));
      d.TypeCB->setCurrentIndex(int(bcCode39));
      d.CalcCheckSumCB->setChecked(true);
      d.Rotation90RB->setChecked(true);
      d.ZoomE->setText(zoom);
      d.OkB->click();
      EXPECT_TRUE(d.isVisible());
      EXPECT_TRUE(kboNumberFieldMarked(*d.ZoomE));
    })) << zoom.toStdString();
    EXPECT_EQ(barcode->Expression(), QStringLiteral("<Orders.\"Code\">"));
    EXPECT_EQ(barcode->BarType(), bcCodeEAN8);
    EXPECT_FALSE(barcode->CalcCheckSum());
    EXPECT_EQ(barcode->Rotation(), 0);
    EXPECT_DOUBLE_EQ(barcode->Zoom(), 2);
  }
}

// OK reads the code as the report will when it prints, without running
// it: a code the report cannot read says why and keeps the dialog open,
// writing nothing; any code that reads is taken as typed.
TEST_F(BarcodeEditor, OkRefusesACodeTheReportCannotReadSayingWhy) {
  struct Case {
    const char* Code;
    const char* Says;  // empty: taken
  };
  auto* customers = kbo::Create<TkboUserDataSet>(designer.Report());
  customers->SetUserName(QStringLiteral("Customers"));
  designer.Report()->DataSets()->Add(customers);
  const Case cases[] = {
      {"<Customers.\"Code\">", ""},
      // Names the report reads without the script: a field, a system variable.
      {"Customers.\"Code\"", ""},
      {"Page#", ""},
      {"Orders.\"Code\"", "Error in expression"},
      {"'[' + <Customers.\"Code\">", ""},
      // Names are not looked up: the data may only exist when it prints.
      {"NoSuchName + 1", ""},
      // An empty code prints the data field.
      {"", ""},
      {" [Customers.\"Code\"] ", "write Customers.\"Code\""},
      {"Customers.\"Code\" +", "Error in expression 'Customers.\"Code\" +'"},
      {"(1 + 2", "Error in expression"},
      {"  ", "Error in expression"},
  };
  for (const Case& c : cases) {
    const QString code = QString::fromUtf8(c.Code), says = QString::fromUtf8(c.Says);
    dialogs.Messages.clear();
    const bool taken = Run([&code](TkboBarcodeEditorForm& d) {
      d.CodeE->setEditText(code);
      d.OkB->click();
      if (d.isVisible()) d.CancelB->click();
    });
    EXPECT_EQ(taken, says.isEmpty()) << c.Code;
    if (taken) {
      EXPECT_EQ(barcode->Expression(), code);
      EXPECT_TRUE(dialogs.Messages.empty()) << c.Code;
      continue;
    }
    EXPECT_NE(barcode->Expression(), code);
    ASSERT_EQ(dialogs.Messages.size(), 1u) << c.Code;
    EXPECT_TRUE(dialogs.Messages.front().Text.contains(says)) << dialogs.Messages.front().Text.toStdString();
  }
}

// The check reads the code in the report's own language.
TEST_F(BarcodeEditor, TheCodeIsReadInTheReportsLanguage) {
  const auto problem = [this](const char* language, const char* code) {
    designer.Report()->SetScriptLanguage(QString::fromLatin1(language));
    return kboBarcodeExpressionProblem(designer.Report(), QString::fromLatin1(code)).toStdString();
  };
  EXPECT_EQ(problem("C++Script", "a != 1"), "");
  EXPECT_NE(problem("PascalScript", "a != 1"), "");
  EXPECT_EQ(problem("PascalScript", "a <> 1"), "");
}

// A long code is quoted by its start: the message stays short however deep
// the code nests, in the bracket hint as well.
TEST_F(BarcodeEditor, TheMessageQuotesOnlyTheStartOfALongCode) {
  const QString nested = QString(100000, u'(') + QStringLiteral("1 +") + QString(100000, u')');
  for (const bool bracketed : {false, true}) {
    const QString code = bracketed ? u'[' + nested + u']' : nested;
    const QString problem = kboBarcodeExpressionProblem(designer.Report(), code);
    EXPECT_TRUE(
        problem.startsWith(QStringLiteral("Error in expression '") + code.left(100) + QChar(0x2026) + u'\''))
        << problem.left(300).toStdString();
    // The hint quotes the code inside the brackets the same way.
    EXPECT_EQ(problem.count(QChar(0x2026)), bracketed ? 2 : 1) << problem.left(300).toStdString();
    EXPECT_LT(problem.size(), 600) << problem.left(300).toStdString();
  }
}

// The up-down steps whole zooms and never goes below 1.
TEST_F(BarcodeEditor, TheUpDownKeepsTheZoomAboveZero) {
  TkboBarcodeEditorForm form(&designer);
  form.SetBarcode(barcode);
  form.FormShow();
  EXPECT_EQ(form.UpDown1->value(), 2);
  form.UpDown1->triggerAction(QAbstractSlider::SliderSingleStepSub);
  form.UpDown1->triggerAction(QAbstractSlider::SliderSingleStepSub);
  form.UpDown1->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(form.ZoomE->text(), QStringLiteral("1"));
  form.UpDown1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(form.ZoomE->text(), QStringLiteral("2"));
}

TEST_F(BarcodeEditor, TheExpressionButtonReplacesTheCodeUnlessCancelled) {
  TkboBarcodeEditorForm form(&designer);
  form.SetBarcode(barcode);
  form.FormShow();
  form.CodeEButtonClick();
  EXPECT_EQ(form.CodeE->currentText(), QStringLiteral("<Orders.\"Code\">"));
  designer.Answers = {QStringLiteral("<Page#>")};
  form.CodeEButtonClick();
  EXPECT_EQ(designer.Offered.last(), QStringLiteral("<Orders.\"Code\">"));
  EXPECT_EQ(form.CodeE->currentText(), QStringLiteral("<Page#>"));
}

// The sample is the generator's Code 128 of "12345678" whatever the code;
// a symbology that cannot encode it shows the reason instead of failing.
TEST_F(BarcodeEditor, TheSampleIsADecodableSymbolOfTheSampleText) {
  if (!kbotest::HaveZXing()) GTEST_SKIP() << "no ZXing";
  TkboBarcodeEditorForm form(&designer);
  form.SetBarcode(barcode);
  form.FormShow();
  form.TypeCB->setCurrentIndex(int(bcCode128));
  EXPECT_EQ(kbotest::ReadZXing(form.SampleImage(), "Code128"), "12345678");
  EXPECT_EQ(kbotest::ReadZXing(form.ExamplePB->pixmap().toImage(), "Code128"), "12345678");
  form.TypeCB->setCurrentIndex(int(bcCodeUPC_Supp2));
  const QImage failed = form.SampleImage();
  EXPECT_EQ(failed.size(), QSize(253, 233));
}

}  // namespace

// Show Text on a selection with memos changes only the barcodes and skips
// a protected one; a view item on a selection with an unprotected barcode
// reports a change.
TEST_F(BarcodeEditor, MenuItemsActOnTheSelectedBarcodesOnly) {
  auto* band = kbo::As<TkboBand>(barcode->Parent());
  auto* other = kbo::Create<TkboBarCodeView>(designer.Report());
  other->SetParent(band);
  auto* memo = kbo::Create<TkboMemoView>(designer.Report());
  memo->SetParent(band);
  barcode->SetShowText(true);
  other->SetShowText(true);
  other->SetRestrictions({rfDontModify});
  designer.SelectedObjects() = {barcode, memo, other};
  QMenu menu;
  kbo::Owned<TkboComponentEditor> editor(
      TkboComponentEditor::Create(TkboBarcodeEditor::StaticClassInfo(), barcode, &designer, &menu));
  editor->GetMenuItems();
  ASSERT_GE(menu.actions().size(), 3);
  EXPECT_EQ(menu.actions()[0]->text(), QStringLiteral("Calc Checksum"));
  EXPECT_EQ(menu.actions()[1]->text(), QStringLiteral("Show Text"));
  EXPECT_TRUE(menu.actions()[1]->isChecked());
  EXPECT_EQ(menu.actions()[2]->text(), QStringLiteral("Shift"));
  EXPECT_TRUE(editor->Execute(2, false));
  EXPECT_FALSE(barcode->ShowText());
  EXPECT_TRUE(other->ShowText());
  EXPECT_TRUE(editor->Execute(53, true));

  designer.SelectedObjects() = {memo, other};
  EXPECT_FALSE(kbo::Owned<TkboComponentEditor>(
                   TkboComponentEditor::Create(TkboBarcodeEditor::StaticClassInfo(), other, &designer, &menu))
                   ->Execute(1, true));
  EXPECT_FALSE(other->CalcCheckSum());
}
