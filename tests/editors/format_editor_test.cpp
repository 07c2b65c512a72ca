/*
 * Exercises the panel that edits a memo's display formats, then the dialog and opener around it.
 * SetMemo hands over the memo and FormShow splits its text into expressions, pairing each with a
 * format of the panel's own. The controls show one of these formats at a time, and changing the
 * expression stores the controls in the old one before loading the new one. Nothing is written to
 * the memo until Apply is called with mrOk. Category rows double as format kind ordinals, from
 * Text at 0 to Boolean at 3.
 */
#include <gtest/gtest.h>

#include "editors/format/kboEditFormat.h"
#include "model/objects/kboMemoView.h"
#include "model/util/kboRes.h"
#include "platform/ui/kboDialogs.h"
#include "tests/editors/answering_designer.h"
#include "tests/widget_texts.h"

namespace {

void SetFormat(TkboFormat* format, TkboFormatKind kind, const QString& formatStr) {
  format->SetKind(kind);
  format->SetFormatStr(formatStr);
}

// Formats follow the expressions of the text: one each, in order, and a
// single one when there is none.
TEST(FormatEditorTest, OneFormatPerExpressionInTheOrderOfTheText) {
  auto memo = kbo::MakeOwned<TkboMemoView>(nullptr);
  // The inner <Value> does not count as an expression of its own; only the square brackets
  // delimit, so this text has two.
  memo->SetText(QStringLiteral("Sum: [Sum(<Value>)] Date: [Date]"));
  TkboFormatEditorPanel panel;
  panel.SetMemo(memo.get());
  panel.FormShow();
  EXPECT_EQ(ItemTexts(*panel.ComboBox1),
            QStringList({QStringLiteral("[Sum(<Value>)]"), QStringLiteral("[Date]")}));
  EXPECT_TRUE(panel.ComboBox1->isEnabled());
  panel.CategoryLB->setCurrentRow(1);
  panel.FormatE->setText(QStringLiteral("%2.2f"));
  panel.ComboBox1->setCurrentIndex(1);  // stores the first, shows the second
  // The second expression has not been edited yet, so it shows the starting kind, Text, and not
  // the Number just chosen for the first.
  EXPECT_EQ(panel.CategoryLB->currentRow(), int(fkText));
  panel.CategoryLB->setCurrentRow(2);
  panel.FormatE->setText(QStringLiteral("dd.mm.yyyy"));
  // Going back stores the date format in the second entry and reloads the first, whose "%2.2f"
  // must have survived the round trip.
  panel.ComboBox1->setCurrentIndex(0);
  EXPECT_EQ(panel.FormatE->text(), QStringLiteral("%2.2f"));
  panel.Apply(mrOk);
  // The memo ends up with one format for each expression, by position: index 0 belongs to
  // [Sum(<Value>)] and index 1 to [Date].
  ASSERT_EQ(memo->Formats()->Count(), 2);
  EXPECT_EQ(memo->Formats()->Items(0)->Kind(), fkNumeric);
  EXPECT_EQ(memo->Formats()->Items(0)->FormatStr(), QStringLiteral("%2.2f"));
  EXPECT_EQ(memo->Formats()->Items(1)->Kind(), fkDateTime);
  EXPECT_EQ(memo->Formats()->Items(1)->FormatStr(), QStringLiteral("dd.mm.yyyy"));

  // Without the second expression only the first format is left.
  memo->SetText(QStringLiteral("Sum: [Sum(<Value>)]"));
  TkboFormatEditorPanel again;
  again.SetMemo(memo.get());
  again.FormShow();
  EXPECT_EQ(ItemTexts(*again.ComboBox1), QStringList({QStringLiteral("[Sum(<Value>)]")}));
  EXPECT_EQ(again.FormatE->text(), QStringLiteral("%2.2f"));
  again.Apply(mrOk);
  // Apply shrinks the list as well: the date format of the removed [Date] goes, and the one at
  // index 0 keeps its place.
  ASSERT_EQ(memo->Formats()->Count(), 1);
  EXPECT_EQ(memo->Formats()->Items(0)->FormatStr(), QStringLiteral("%2.2f"));

  // Other delimiters, and no expression at all: the memo's own format.
  memo->SetExpressionDelimiters(QStringLiteral("<%,%>"));
  // With <% and %> as delimiters, the square brackets in the text are plain characters, so no
  // expression is found. The list is empty and disabled, yet one format remains and still shows
  // the Number kind stored earlier.
  TkboFormatEditorPanel none;
  none.SetMemo(memo.get());
  none.FormShow();
  EXPECT_EQ(none.ComboBox1->count(), 0);
  EXPECT_FALSE(none.ComboBox1->isEnabled());
  EXPECT_FALSE(none.ExpressionL->isEnabled());
  EXPECT_EQ(none.CategoryLB->currentRow(), int(fkNumeric));
  EXPECT_EQ(none.Formats()->Count(), 1);
  // Delimiters nest: the inner <%c%> does not end the outer expression, which runs to the second
  // %>. The result is two entries, not three, and the words between them are skipped.
  memo->SetText(QStringLiteral("<%a%> and <%b <%c%>%>"));
  none.SetMemo(memo.get());
  none.FormShow();
  EXPECT_EQ(ItemTexts(*none.ComboBox1),
            QStringList({QStringLiteral("<%a%>"), QStringLiteral("<%b <%c%>%>")}));
}

// Categories enable the controls that apply and offer their presets; the
// missing preset keys (5 to 10 of Number) are skipped.
TEST(FormatEditorTest, CategoriesAndPresets) {
  auto memo = kbo::MakeOwned<TkboMemoView>(nullptr);
  TkboFormatEditorPanel panel;
  panel.SetMemo(memo.get());
  panel.FormShow();
  EXPECT_EQ(ItemTexts(*panel.CategoryLB),
            QStringList({QStringLiteral("Text (no formatting)"), QStringLiteral("Number"),
                         QStringLiteral("Date/Time"), QStringLiteral("Boolean")}));
  const struct {
    int Category;
    int Presets;
    bool FormatEnabled, SeparatorEnabled;
  } cases[] = {{0, 0, false, false}, {1, 4, true, true}, {2, 7, true, false}, {3, 4, true, false}};
  // The decimal separator applies to numbers only, so Date/Time and Boolean enable the format box
  // but not the separator. Text disables both and offers no presets.
  for (const auto& c : cases) {
    panel.CategoryLB->setCurrentRow(c.Category);
    EXPECT_EQ(panel.FormatLB->count(), c.Presets) << c.Category;
    EXPECT_EQ(panel.FormatE->isEnabled(), c.FormatEnabled) << c.Category;
    EXPECT_EQ(panel.SeparatorE->isEnabled(), c.SeparatorEnabled) << c.Category;
    EXPECT_EQ(panel.SeparatorL->isEnabled(), c.SeparatorEnabled) << c.Category;
  }
  panel.CategoryLB->setCurrentRow(1);
  EXPECT_EQ(ItemTexts(*panel.FormatLB),
            QStringList({QStringLiteral("1234.5"), QStringLiteral("1234.50"), QStringLiteral("1,234.50"),
                         QStringLiteral("$1,234.50")}));
  // Choosing a preset puts its format string in the box, not its sample: row 2 reads "1,234.50"
  // and gives "%2.2n".
  panel.FormatLB->setCurrentRow(2);
  EXPECT_EQ(panel.FormatE->text(), QStringLiteral("%2.2n"));
  panel.CategoryLB->setCurrentRow(2);
  // Row 2 now belongs to the refilled date list, where it stands for "mmmm dd, yyyy"; the row
  // number means nothing without its category.
  panel.FormatLB->setCurrentRow(2);
  panel.Apply(mrOk);
  EXPECT_EQ(memo->GetDisplayFormat()->Kind(), fkDateTime);
  EXPECT_EQ(memo->GetDisplayFormat()->FormatStr(), QStringLiteral("mmmm dd, yyyy"));

  // A preset puts at most 255 characters of its format string in the box;
  // a key answering itself counts as missing again.
  const QString key = QStringLiteral("fkBoolean9");
  // The part after the semicolon is the format string. Its 300 characters are cut to 255 on the
  // way to the box. The key must be added before the category is chosen, since that is when the
  // list is filled.
  kboResources().Add(key, QStringLiteral("long;") + QString(300, u'x'));
  panel.CategoryLB->setCurrentRow(3);
  // The key ends in 9, but missing keys leave no gaps, so the new preset directly follows the four
  // others as row 4.
  panel.FormatLB->setCurrentRow(4);
  EXPECT_EQ(panel.FormatE->text(), QString(255, u'x'));
  // The resource table is shared, so this also takes the long preset away from tests that run
  // later.
  kboResources().Add(key, key);
  // Selecting the row that is already current sends no signal, so the test leaves Boolean and
  // returns to make the list fill again.
  panel.CategoryLB->setCurrentRow(0);
  panel.CategoryLB->setCurrentRow(3);
  EXPECT_EQ(panel.FormatLB->count(), 4);
}

// What the controls store: the first character of the separator, nothing
// for Text; the thousand separator stays unless the kind is Text.
TEST(FormatEditorTest, StoringTheControls) {
  // The last three columns are what the memo must hold afterwards. ";." is cut to ";". The emoji
  // takes two UTF-16 units and must be kept whole, so cutting at one QChar would break it. An
  // empty separator is stored as empty and does not fall back to the old comma.
  const struct {
    int Category;
    QString FormatStr, Separator;
    QString StoredFormat, StoredSeparator, StoredThousands;
  } cases[] = {
      {1, QStringLiteral("%2.2n"), QStringLiteral(";."), QStringLiteral("%2.2n"), QStringLiteral(";"),
       QStringLiteral("'")},
      {1, QStringLiteral("%g"), QString(), QStringLiteral("%g"), QString(), QStringLiteral("'")},
      {1, QStringLiteral("%g"), QStringLiteral("\U0001F600x"), QStringLiteral("%g"),
       QStringLiteral("\U0001F600"), QStringLiteral("'")},
      {0, QStringLiteral("%g"), QStringLiteral(","), QString(), QString(), QString()},
  };
  for (const auto& c : cases) {
    auto memo = kbo::MakeOwned<TkboMemoView>(nullptr);
    // Both separators start with a value, so an empty result shows that it was cleared and was not
    // merely unset from the beginning.
    memo->GetDisplayFormat()->SetThousandSeparator(QStringLiteral("'"));
    memo->GetDisplayFormat()->SetDecimalSeparator(QStringLiteral(","));
    TkboFormatEditorPanel panel;
    panel.SetMemo(memo.get());
    panel.FormShow();
    panel.CategoryLB->setCurrentRow(c.Category);
    // For Text this box is disabled, but setText still fills it. The empty stored format therefore
    // comes from the kind and not from an empty control.
    panel.FormatE->setText(c.FormatStr);
    panel.SeparatorE->setText(c.Separator);
    panel.Apply(mrOk);
    const TkboFormat* format = memo->GetDisplayFormat();
    EXPECT_EQ(format->Kind(), TkboFormatKind(c.Category)) << c.Separator.toStdString();
    EXPECT_EQ(format->FormatStr(), c.StoredFormat) << c.Separator.toStdString();
    EXPECT_EQ(format->DecimalSeparator(), c.StoredSeparator) << c.Separator.toStdString();
    EXPECT_EQ(format->ThousandSeparator(), c.StoredThousands) << c.Separator.toStdString();
  }
}

// A second FormShow (the memo editor's Format page shown again) keeps what
// was edited, and takes up an expression added to the text since.
TEST(FormatEditorTest, EditsSurviveAnotherShow) {
  auto memo = kbo::MakeOwned<TkboMemoView>(nullptr);
  memo->SetText(QStringLiteral("[A]"));
  TkboFormatEditorPanel panel;
  panel.SetMemo(memo.get());
  panel.FormShow();
  panel.CategoryLB->setCurrentRow(3);
  panel.FormatLB->setCurrentRow(1);
  // Only the panel gets the new text; the memo still holds "[A]". The second FormShow must read
  // the text handed over here, or [B] would not be listed.
  panel.SetMemoText(QStringLiteral("[A] [B]"));
  panel.FormShow();
  EXPECT_EQ(ItemTexts(*panel.ComboBox1), QStringList({QStringLiteral("[A]"), QStringLiteral("[B]")}));
  EXPECT_EQ(panel.CategoryLB->currentRow(), 3);
  EXPECT_EQ(panel.FormatE->text(), QStringLiteral("No,Yes"));
  EXPECT_EQ(memo->Formats()->Count(), 0);  // nothing reaches the memo before OK
  panel.Apply(mrOk);
  ASSERT_EQ(memo->Formats()->Count(), 2);
  EXPECT_EQ(memo->Formats()->Items(0)->FormatStr(), QStringLiteral("No,Yes"));
  // The expression that was added later gets a fresh format of kind Text and inherits nothing from
  // [A].
  EXPECT_EQ(memo->Formats()->Items(1)->Kind(), fkText);
}

// The dialog writes the formats on OK only; the opener takes text objects only.
TEST(FormatEditorTest, TheDialogAppliesOnOkOnly) {
  AnsweringDesigner designer;
  TestDialogService dialogs;
  auto memo = kbo::MakeOwned<TkboMemoView>(nullptr);
  SetFormat(memo->GetDisplayFormat(), fkNumeric, QStringLiteral("%g"));
  // Cancel goes first because both rounds share one memo: the OK round finds "%g" in the box only
  // if Cancel wrote nothing.
  for (const int answer : {int(mrCancel), int(mrOk)}) {
    dialogs.OnShowModal = [answer](QDialog& dialog) {
      // A cast to a reference throws if the opener shows some other dialog, so the wrong form
      // cannot go unnoticed.
      auto& form = dynamic_cast<TkboFormatEditorForm&>(dialog);
      EXPECT_EQ(form.windowTitle(), QStringLiteral("Display Format"));
      EXPECT_EQ(form.Panel()->FormatE->text(), QStringLiteral("%g"));
      // The same edits are made in both rounds, so the answer alone decides whether the memo gets
      // "mm.dd.yyyy" or keeps "%g".
      form.Panel()->CategoryLB->setCurrentRow(2);
      form.Panel()->FormatLB->setCurrentRow(0);
      return answer;
    };
    EXPECT_EQ(kboOpenFormatEditor(designer, memo.get()), answer == mrOk);
    ASSERT_EQ(memo->Formats()->Count(), 1);
    EXPECT_EQ(memo->GetDisplayFormat()->FormatStr(),
              answer == mrOk ? QStringLiteral("mm.dd.yyyy") : QStringLiteral("%g"));
    if (answer == mrOk) SetFormat(memo->GetDisplayFormat(), fkNumeric, QStringLiteral("%g"));
  }
  TkboFrame notAMemo;
  EXPECT_FALSE(kboOpenFormatEditor(designer, &notAMemo));
}

}  // namespace
