// The style editor: a working copy of the report's styles, edited through
// its tree, buttons and apply boxes, loaded and saved as style files, and
// put into the report on OK alone.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>

#include "designer/seams/kboDialogOpeners.h"
#include "editors/fill/kboEditFill.h"
#include "editors/style/kboStyleEditor.h"
#include "editors/style/kboStyleSample.h"
#include "model/report/kboReport.h"
#include "model/util/kboErrorGuard.h"
#include "platform/ui/kboDialogs.h"
#include "tests/designer/test_designer.h"

namespace {

// Adjacent literals join at compile time, so KBO_TEST_DATA has to expand to a plain string
// literal. The closing slash lets a bare file name be appended.
const QString StyleFixtures = QStringLiteral(KBO_TEST_DATA "/editors/");

// Joined with commas, so one comparison checks number, order and spelling of the styles. An empty
// collection gives an empty text.
QString Names(const TkboStyles& styles) {
  QStringList names;
  for (int i = 0; i < styles.Count(); ++i) names << styles.GetItem(i)->Name();
  return names.join(u',');
}

// Reads the captions of the tree and not the form's styles, so that the tests can see the two
// agree after a refused rename or a failed load.
QString Nodes(const TkboStyleEditorForm& form) {
  QStringList names;
  for (int i = 0; i < form.StylesTV->topLevelItemCount(); ++i)
    names << form.StylesTV->topLevelItem(i)->text(0);
  return names.join(u',');
}

// The members are built before the constructor body runs, so Styles() can be used there. Dialogs
// records the messages and answers modal dialogs through OnShowModal.
struct StyleEditorTest : ::testing::Test {
  StyleEditorTest() {
    for (const char* name : {"Header", "Data", "Footer"}) Styles().Add()->SetName(QString::fromUtf8(name));
  }
  // The report's own collection. form.Styles() is the copy; comparing the two shows that an edit
  // has not reached the report.
  TkboStyles& Styles() { return *Designer.Report()->Styles(); }

  TestDesigner Designer;
  TestDialogService Dialogs;
};

TEST_F(StyleEditorTest, AddNamesTheStyleAndStartsItsRename) {
  TkboStyleEditorForm form(Designer.Report());
  EXPECT_EQ(Nodes(form), QStringLiteral("Header,Data,Footer"));
  EXPECT_EQ(form.SelectedStyle()->Name(), QStringLiteral("Header"));
  form.AddBClick();
  form.AddBClick();
  // The second click finds Style1 taken by the first and goes on to Style2. New styles go to the
  // end and become the selection.
  EXPECT_EQ(Nodes(form), QStringLiteral("Header,Data,Footer,Style1,Style2"));
  EXPECT_EQ(form.SelectedStyle()->Name(), QStringLiteral("Style2"));
  EXPECT_EQ(Names(Styles()), QStringLiteral("Header,Data,Footer"));
}

TEST_F(StyleEditorTest, RenameRefusesADuplicateAndAnInheritedStyle) {
  // Set before the form is built, because the form takes its copy in the constructor and the flag
  // has to be in it.
  Styles().GetItem(2)->IsInherited = true;
  TkboStyleEditorForm form(Designer.Report());
  // setText on an item emits the tree's itemChanged signal, as the end of an in-place rename does,
  // so the form's rename check runs without a real editor.
  form.StylesTV->topLevelItem(1)->setText(0, QStringLiteral("Body"));
  EXPECT_EQ(form.Styles().GetItem(1)->Name(), QStringLiteral("Body"));
  // Another style's name, in any case: the resource message, the old name.
  form.StylesTV->topLevelItem(1)->setText(0, QStringLiteral("HEADER"));
  // An ASSERT, because the next line reads element 0 and must not run on an empty list.
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0].Text, QStringLiteral("Duplicate name"));
  EXPECT_EQ(Nodes(form), QStringLiteral("Header,Body,Footer"));
  // An inherited style: no Delete, no Edit, and a typed caption goes back.
  form.StylesTV->setCurrentItem(form.StylesTV->topLevelItem(2));
  EXPECT_FALSE(form.DeleteB->isEnabled());
  EXPECT_FALSE(form.EditB->isEnabled());
  form.StylesTV->topLevelItem(2)->setText(0, QStringLiteral("Summary"));
  EXPECT_EQ(Nodes(form), QStringLiteral("Header,Body,Footer"));
  EXPECT_EQ(form.Styles().GetItem(2)->Name(), QStringLiteral("Footer"));
}

TEST_F(StyleEditorTest, DeleteSelectsTheNextOrNewLastStyle) {
  TkboStyleEditorForm form(Designer.Report());
  // The last of three: nothing follows Footer, so the selection falls back to Data. Deleting
  // Header at index 0 next moves Data up into its place, and Data is selected again.
  form.StylesTV->setCurrentItem(form.StylesTV->topLevelItem(2));
  form.DeleteBClick();
  EXPECT_EQ(form.SelectedStyle()->Name(), QStringLiteral("Data"));
  form.StylesTV->setCurrentItem(form.StylesTV->topLevelItem(0));
  form.DeleteBClick();
  EXPECT_EQ(form.SelectedStyle()->Name(), QStringLiteral("Data"));
  form.DeleteBClick();
  EXPECT_EQ(form.SelectedStyle(), nullptr);
  EXPECT_EQ(form.StylesTV->topLevelItemCount(), 0);
  // The element type is spelled out so that pointers to different widget classes fit into one
  // list.
  for (QWidget* control : std::initializer_list<QWidget*>{
           form.ColorB, form.FontB, form.FrameB, form.ApplyFillCB, form.ApplyFontCB, form.ApplyFrameCB})
    EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
  // With nothing selected, Delete has to do nothing. The report keeps its three styles through all
  // the deletions.
  form.DeleteBClick();
  EXPECT_EQ(Styles().Count(), 3);
}

TEST_F(StyleEditorTest, AnUntickedFontIsLeftOutOfTheSample) {
  // A font name and size set on purpose, so that the sample's size 20 can be traced to the style
  // while its font is applied.
  Styles().GetItem(0)->Font()->SetName(QStringLiteral("Courier New"));
  Styles().GetItem(0)->Font()->SetSize(20);
  TkboStyleEditorForm form(Designer.Report());
  EXPECT_EQ(kboMakeStyleSample(form.SelectedStyle())->Font()->Size(), 20);
  EXPECT_TRUE(form.FontB->isEnabled());
  // click() toggles the box and emits clicked() like a user's click; setChecked() would emit no
  // clicked().
  form.ApplyFontCB->click();
  EXPECT_FALSE(form.SelectedStyle()->ApplyFont);
  EXPECT_FALSE(form.FontB->isEnabled());
  EXPECT_TRUE(form.ColorB->isEnabled());
  const auto sample = kboMakeStyleSample(form.SelectedStyle());
  // The expected name comes from a fresh memo view, so the test does not depend on which font is
  // the default.
  EXPECT_EQ(sample->Font()->Name(), kbo::MakeOwned<TkboMemoView>(nullptr)->Font()->Name());
  EXPECT_EQ(sample->GetText().trimmed(), QStringLiteral("Style sample"));
  EXPECT_GT(sample->Width(), 40);
  // The sample paints without a style and with one.
  form.resize(480, 300);
  // grab() renders the widget off screen, so the form need not be shown.
  EXPECT_FALSE(form.PaintBox->grab().isNull());
}

TEST_F(StyleEditorTest, TheFillAndFontDialogsChangeTheSelectedStyle) {
  TkboStyleEditorForm form(Designer.Report());
  // Plays the user: turns to the gradient page and answers OK. The cast to a reference throws if
  // some other dialog was opened.
  Dialogs.OnShowModal = [](QDialog& dialog) {
    auto& fill = dynamic_cast<TkboFillEditorForm&>(dialog);
    fill.PageControl->setCurrentWidget(fill.GradientTS);
    return int(mrOk);
  };
  form.ColorB->click();
  EXPECT_EQ(form.SelectedStyle()->GetFillType(), ftGradient);
  // Starts from charset 0 and an unticked DefCB, so the DEFAULT_CHARSET expected at the end has to
  // come from the click on the box.
  form.SelectedStyle()->Font()->SetCharset(0);
  form.DefCB->setChecked(false);
  // The font dialog is accepted unchanged, and charset 0 has to survive the way through it.
  Dialogs.OnShowModal = [](QDialog&) { return int(mrOk); };
  form.FontB->click();
  EXPECT_EQ(form.SelectedStyle()->Font()->Charset(), 0);
  form.DefCB->click();
  EXPECT_EQ(form.SelectedStyle()->Font()->Charset(), DEFAULT_CHARSET);
  EXPECT_EQ(Styles().GetItem(0)->GetFillType(), ftBrush);
}

TEST_F(StyleEditorTest, StyleFilesLoadWholeOrNotAtAll) {
  TkboStyleEditorForm form(Designer.Report());
  // Makes the copy differ from the report, so a failed load that fell back to the report's styles
  // would be noticed.
  form.AddBClick();
  for (const char* bad : {"not-styles.kbq", "broken.kbq", "missing.kbq"}) {
    Dialogs.Messages.clear();
    // kboGuarded turns the failed load into false and one message. The form must not have touched
    // its copy or tree by then.
    EXPECT_FALSE(kboGuarded([&] { form.LoadFile(StyleFixtures + QLatin1String(bad)); })) << bad;
    EXPECT_EQ(Dialogs.Messages.size(), 1u) << bad;
    EXPECT_EQ(Names(form.Styles()), QStringLiteral("Header,Data,Footer,Style1")) << bad;
    EXPECT_EQ(Nodes(form), QStringLiteral("Header,Data,Footer,Style1")) << bad;
  }
  // A good file replaces the copy and is not merged into it: Style1 and the three styles from the
  // report are gone, and the first loaded style is selected.
  form.LoadFile(StyleFixtures + QStringLiteral("styles.kbq"));
  EXPECT_EQ(Nodes(form), QStringLiteral("Title,Body"));
  EXPECT_EQ(form.SelectedStyle()->Name(), QStringLiteral("Title"));
  EXPECT_FALSE(form.SelectedStyle()->ApplyFrame);
  EXPECT_FALSE(form.ApplyFrameCB->isChecked());
  // Cancel after loading leaves the report's styles.
  form.done(mrCancel);
  EXPECT_EQ(Names(Styles()), QStringLiteral("Header,Data,Footer"));
}

TEST_F(StyleEditorTest, SavingForcesTheExtension) {
  QTemporaryDir dir;
  TkboStyleEditorForm form(Designer.Report());
  // Chosen without an extension, so the form has to add .kbq itself.
  const QString chosen = dir.filePath(QStringLiteral("mystyles"));
  Dialogs.OnShowModal = [&chosen](QDialog& dialog) {
    dynamic_cast<QFileDialog&>(dialog).selectFile(chosen);
    return int(mrOk);
  };
  form.SaveBClick();
  EXPECT_FALSE(QFileInfo::exists(chosen));
  // Built on no report, so its styles can come from the file alone.
  TkboStyleEditorForm again(nullptr);
  again.LoadFile(chosen + QStringLiteral(".kbq"));
  EXPECT_EQ(Names(again.Styles()), QStringLiteral("Header,Data,Footer"));
  // SaveFile returns the path it wrote to. A different extension is replaced and not added to:
  // sheet.old becomes sheet.kbq.
  EXPECT_EQ(form.SaveFile(dir.filePath(QStringLiteral("sheet.old"))),
            dir.filePath(QStringLiteral("sheet.kbq")));
}

TEST_F(StyleEditorTest, TheOpenerReplacesTheReportsStylesOnOkOnly) {
  ASSERT_TRUE(kboDialogAvailable(TkboDesignerDialog::ddStyles));
  // Cancel has to come first: after OK the report no longer holds the three styles that the Cancel
  // case expects.
  for (const int answer : {int(mrCancel), int(mrOk)}) {
    Dialogs.OnShowModal = [answer](QDialog& dialog) {
      auto& form = dynamic_cast<TkboStyleEditorForm&>(dialog);
      form.LoadFile(StyleFixtures + QStringLiteral("styles.kbq"));
      // done() closes the form by its own path, and the returned answer is what the opener gets
      // from the modal call.
      form.done(answer);
      return answer;
    };
    EXPECT_EQ(kboOpenDialog(TkboDesignerDialog::ddStyles, Designer), answer == mrOk);
    EXPECT_EQ(Names(Styles()), QLatin1String(answer == mrOk ? "Title,Body" : "Header,Data,Footer"));
  }
}

}  // namespace
