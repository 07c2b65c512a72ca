// The hyperlink editor: each kind loads and writes only its own fields, the
// lists of pages and variables, the side effects of OK, and how the file of
// a detail report is named.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include "designer/seams/kboDialogOpeners.h"
#include "designtools/components/kboCustomMemoEditor.h"
#include "editors/hyperlink/kboDetailReportPath.h"
#include "editors/hyperlink/kboEditHyperlink.h"
#include "model/bases/kboRegistries.h"
#include "model/data/kboVariables.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboPictureView.h"
#include "model/report/kboPage.h"
#include "platform/graphics/kboGraphics.h"
#include "platform/ui/kboDialogs.h"
#include "preview/widgets/kboComboEdit.h"
#include "tests/editors/answering_designer.h"
#include "tests/widget_texts.h"

namespace {

// Adds one variable for each name, in the given order and with the name exactly as given, spaces
// and empty names included.
void AddVariables(TkboReport& report, const QStringList& names) {
  for (const QString& name : names) report.Variables()->Add()->SetName(name);
}

// Sets up a report with the designer's own page, the further pages Page2 and Detail, four
// variables and a memo whose link has a distinct text in each of its text fields. A test opens the
// form with Open, works its controls and calls FormHide with a modal result, which is the point
// where the link is written or left alone. dialogs answers the modal runs, so no window waits for
// a user.
class HyperlinkEditorTest : public ::testing::Test {
 protected:
  HyperlinkEditorTest() {
    for (const char* name : {"Page2", "Detail"}) {
      auto* page = kbo::Create<TkboReportPage>(designer.Report());
      page->SetName(QString::fromLatin1(name));
    }
    memo = kbo::Create<TkboMemoView>(designer.ReportPage());
    memo->SetName(QStringLiteral("Memo1"));
    // Of these four just Customer and Year belong in a list to choose from: " Main" starts with a
    // space and the third name is empty.
    AddVariables(*designer.Report(),
                 {QStringLiteral(" Main"), QStringLiteral("Customer"), QString(), QStringLiteral("Year")});
    // Every field holds a mark of its own, so that a field written by the
    // wrong kind shows.
    TkboHyperlink* link = memo->Hyperlink();
    link->SetValue(QStringLiteral("old value"));
    link->SetExpression(QStringLiteral("old expression"));
    link->SetDetailReport(QStringLiteral("old.kbt"));
    link->SetDetailPage(QStringLiteral("OldPage"));
    link->SetReportVariable(QStringLiteral("OldVar"));
  }

  // The form loaded for View, as the opener shows it.
  std::unique_ptr<TkboHyperlinkEditorForm> Open(TkboView* view) {
    // The view is set before FormShow, which loads the controls from it. Tests that alter the link
    // afterwards open a new form to see the change.
    auto form = std::make_unique<TkboHyperlinkEditorForm>(&designer);
    form->SetView(view);
    form->FormShow();
    return form;
  }
  // A template holding Names as its variables, in the folder Dir.
  QString WriteTemplate(const QString& dir, const QString& name, const QStringList& names) {
    const kbo::Owned<TkboReport> report = kbo::MakeOwned<TkboReport>(nullptr);
    kbo::Create<TkboReportPage>(report.get())->SetName(QStringLiteral("Page1"));
    AddVariables(*report, names);
    // mkpath also creates missing parent folders and does no harm if the folder exists. Callers
    // pass folders that are not there yet, such as reports/details.
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(name);
    report->SaveToFile(path);
    return path;
  }

  AnsweringDesigner designer;
  TkboMemoView* memo;
  TestDialogService dialogs;
};

TEST_F(HyperlinkEditorTest, EachKindLoadsItsOwnFieldsAndShowsItsPanel) {
  // Each row names the panel a kind shows, the one edit that must display the stored value, and
  // the hint. All kinds share the link's single Value, so an edit of another panel that also
  // loaded it would show "old value" and fail.
  const struct {
    TkboHyperlinkKind Kind;
    const char* Panel;
    const char* ValueE;
    const char* Hint;
  } kinds[] = {
      {hkURL, "UrlP", "UrlE", "Specified URL will be opened."},
      {hkPageNumber, "PageNumberP", "PageNumberE", "You will go to the specified page."},
      {hkAnchor, "AnchorP", "AnchorE", "You will go to the object that contains specified anchor."},
      {hkDetailReport, "ReportP", "ReportValueE",
       "Specified report will be generated and opened in a separate preview tab."},
      {hkDetailPage, "ReportPageP", "ReportPageValueE",
       "Specified page will be generated and opened in a separate preview tab."},
      {hkCustom, "CustomP", "CustomE", "You should create OnClick event handler to define a custom action."},
  };
  for (const auto& kind : kinds) {
    memo->Hyperlink()->SetKind(kind.Kind);
    const auto form = Open(memo);
    EXPECT_EQ(form->PanelsSW->currentWidget()->objectName(), QLatin1String(kind.Panel));
    EXPECT_EQ(form->Hint2L->text(), QLatin1String(kind.Hint));
    for (auto* edit : form->findChildren<QLineEdit*>(QString(), Qt::FindChildrenRecursively)) {
      // Unnamed edits and the edit inside a combo box are skipped: their text belongs to the
      // widget around them, and ReportNameE is checked separately below.
      if (edit->objectName().isEmpty() || qobject_cast<QComboBox*>(edit->parent())) continue;
      EXPECT_EQ(edit->text(),
                edit->objectName() == QLatin1String(kind.ValueE) ? QStringLiteral("old value") : QString())
          << kind.Panel << " " << edit->objectName().toStdString();
    }
    const QString expected = kind.Kind == hkDetailReport ? QStringLiteral("old.kbt") : QString();
    EXPECT_EQ(form->ReportNameE->currentText(), expected);
    EXPECT_FALSE(form->ModifyAppearanceCB->isChecked());
  }
}

TEST_F(HyperlinkEditorTest, EachKindWritesOnlyItsFieldsOnOk) {
  // These four kinds write the same two fields, Value and Expression. The detail kinds have fields
  // of their own; the detail report follows after the loop.
  const struct {
    const char* RB;
    const char* ValueE;
    const char* ExprE;
    TkboHyperlinkKind Kind;
  } kinds[] = {
      {"UrlRB", "UrlE", "UrlExprE", hkURL},
      {"PageNumberRB", "PageNumberE", "PageNumberExprE", hkPageNumber},
      {"AnchorRB", "AnchorE", "AnchorExprE", hkAnchor},
      {"CustomRB", "CustomE", "CustomExprE", hkCustom},
  };
  for (const auto& kind : kinds) {
    const auto form = Open(memo);
    form->findChild<QRadioButton*>(QLatin1String(kind.RB))->setChecked(true);
    form->findChild<QLineEdit*>(QLatin1String(kind.ValueE))->setText(QStringLiteral("v"));
    form->findChild<TkboComboEdit*>(QLatin1String(kind.ExprE))->setEditText(QStringLiteral("e"));
    // Closing with mrOk is what writes the link; the radio button checked above decides the kind
    // and which panel's edits are read.
    form->FormHide(mrOk);
    const TkboHyperlink* link = memo->Hyperlink();
    EXPECT_EQ(link->Kind(), kind.Kind);
    EXPECT_EQ(link->Value(), QStringLiteral("v"));
    EXPECT_EQ(link->Expression(), QStringLiteral("e"));
    EXPECT_EQ(link->DetailReport(), QStringLiteral("old.kbt"));
    EXPECT_EQ(link->DetailPage(), QStringLiteral("OldPage"));
    EXPECT_EQ(link->ReportVariable(), QStringLiteral("OldVar"));
  }
  const auto form = Open(memo);
  form->ReportRB->setChecked(true);
  form->ReportNameE->setEditText(QStringLiteral("orders.kbt"));
  form->ReportParamCB->setEditText(QStringLiteral("Customer"));
  form->ReportValueE->setText(QStringLiteral("7"));
  form->FormHide(mrOk);
  EXPECT_EQ(memo->Hyperlink()->Kind(), hkDetailReport);
  EXPECT_EQ(memo->Hyperlink()->DetailReport(), QStringLiteral("orders.kbt"));
  EXPECT_EQ(memo->Hyperlink()->ReportVariable(), QStringLiteral("Customer"));
  EXPECT_EQ(memo->Hyperlink()->Value(), QStringLiteral("7"));
  EXPECT_EQ(memo->Hyperlink()->DetailPage(), QStringLiteral("OldPage"));
}

TEST_F(HyperlinkEditorTest, CancelWritesNothing) {
  const auto form = Open(memo);
  form->AnchorRB->setChecked(true);
  form->AnchorE->setText(QStringLiteral("Total"));
  form->ModifyAppearanceCB->setChecked(true);
  form->FormHide(mrCancel);
  EXPECT_EQ(memo->Hyperlink()->Kind(), hkURL);
  EXPECT_EQ(memo->Hyperlink()->Value(), QStringLiteral("old value"));
  EXPECT_EQ(memo->Cursor(), crDefault);
  // The second half takes the designer's route: kboOpenDialog runs the real opener, and the
  // service cancels at once.
  dialogs.OnShowModal = [](QDialog&) { return mrCancel; };
  EXPECT_FALSE(kboOpenDialog(TkboDesignerDialog::ddHyperlink, designer, memo));
  EXPECT_EQ(memo->Hyperlink()->Value(), QStringLiteral("old value"));
}

TEST_F(HyperlinkEditorTest, ReportPagesLeaveOutTheCurrentPageAndTheChosenOneIsHidden) {
  memo->Hyperlink()->SetKind(hkDetailPage);
  memo->Hyperlink()->SetDetailPage(QStringLiteral("Detail"));
  auto form = Open(memo);
  // The memo stands on the designer's own page, which the list therefore lacks.
  EXPECT_EQ(ItemTexts(*form->ReportPageCB), (QStringList{QStringLiteral("Page2"), QStringLiteral("Detail")}));
  EXPECT_EQ(form->ReportPageCB->currentText(), QStringLiteral("Detail"));
  EXPECT_EQ(ItemTexts(*form->ReportPageParamCB),
            (QStringList{QStringLiteral("Customer"), QStringLiteral("Year")}));
  // OldVar is no variable of the report, yet the text stays. This box keeps a stored name that its
  // list lacks, while the page box below ends with no choice.
  EXPECT_EQ(form->ReportPageParamCB->currentText(), QStringLiteral("OldVar"));
  form->FormHide(mrOk);
  EXPECT_FALSE(designer.Report()->FindObject(QStringLiteral("Detail"))->Visible());
  EXPECT_TRUE(designer.Report()->FindObject(QStringLiteral("Page2"))->Visible());

  // A page that is gone: no entry is chosen, and OK writes the empty name.
  memo->Hyperlink()->SetDetailPage(QStringLiteral("Gone"));
  form = Open(memo);
  EXPECT_EQ(form->ReportPageCB->currentIndex(), -1);
  form->FormHide(mrOk);
  EXPECT_EQ(memo->Hyperlink()->DetailPage(), QString());
}

TEST_F(HyperlinkEditorTest, ModifyAppearanceMakesTextsNavyUnderlinedAndOtherViewsGetOnlyTheHand) {
  auto* picture = kbo::Create<TkboPictureView>(designer.ReportPage());
  const TColor pictureColor = picture->Font()->Color();
  for (TkboView* view : {static_cast<TkboView*>(memo), static_cast<TkboView*>(picture)}) {
    const auto form = Open(view);
    form->ModifyAppearanceCB->setChecked(true);
    form->FormHide(mrOk);
    EXPECT_EQ(view->Cursor(), crHandPoint);
  }
  EXPECT_EQ(memo->Font()->Color(), clNavy);
  EXPECT_TRUE(memo->Font()->Style().Contains(fsUnderline));
  EXPECT_EQ(picture->Font()->Color(), pictureColor);
  EXPECT_FALSE(picture->Font()->Style().Contains(fsUnderline));
}

TEST_F(HyperlinkEditorTest, ExpressionButtonsAskTheDesigner) {
  const auto form = Open(memo);
  form->UrlExprE->setEditText(QStringLiteral("[A]"));
  // The first button takes "[B]" and the second the empty answer. ReportPageExprE is asked with an
  // empty text: the link is of kind hkURL, so its expression was not loaded into this box.
  designer.Answers = {QStringLiteral("[B]"), QString()};
  form->UrlExprE->OnButtonClick(form->UrlExprE);
  EXPECT_EQ(form->UrlExprE->currentText(), QStringLiteral("[B]"));
  form->ReportPageExprE->OnButtonClick(form->ReportPageExprE);
  EXPECT_EQ(designer.Offered, (QStringList{QStringLiteral("[A]"), QString()}));
}

// The variables of a detail report come from its file, read without running
// it; a file that cannot be read leaves the list empty and says nothing.
TEST_F(HyperlinkEditorTest, VariablesOfTheDetailTemplateFillTheList) {
  QTemporaryDir dir;
  // A relative template name is looked up in the folder of the report's file. main.kbt itself is
  // never written: its path is enough.
  designer.Report()->SetFileName(dir.filePath(QStringLiteral("main.kbt")));
  WriteTemplate(dir.path(), QStringLiteral("orders.kbt"),
                {QStringLiteral(" Header"), QStringLiteral("OrderNo"), QStringLiteral("Since")});
  memo->Hyperlink()->SetKind(hkDetailReport);
  memo->Hyperlink()->SetDetailReport(QStringLiteral("orders.kbt"));
  auto form = Open(memo);
  EXPECT_EQ(ItemTexts(*form->ReportParamCB),
            (QStringList{QStringLiteral("OrderNo"), QStringLiteral("Since")}));
  EXPECT_EQ(form->ReportParamCB->currentText(), QStringLiteral("OldVar"));

  // missing.kbt is never created, and broken.kbt ends in the middle of a tag, so one name fails on
  // opening and the other on parsing. Both must give an empty list.
  for (const char* name : {"missing.kbt", "broken.kbt"}) {
    QFile broken(dir.filePath(QStringLiteral("broken.kbt")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<?xml version=\"1.0\"?><TkboReport><TkboVariables");
    broken.close();
    memo->Hyperlink()->SetDetailReport(QLatin1String(name));
    form = Open(memo);
    EXPECT_EQ(form->ReportParamCB->count(), 0) << name;
  }
  // Any message shown along the way counts as a failure, and its text is reported.
  for (const auto& m : dialogs.Messages) ADD_FAILURE() << m.Text.toStdString();
}

// The preview opens only templates in the report's folder or below it, named
// relative to it: a file chosen there is named so, one elsewhere is warned of.
TEST_F(HyperlinkEditorTest, ATemplateInTheReportsFolderIsStoredRelative) {
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("reports"));
  designer.Report()->SetFileName(QDir(folder).filePath(QStringLiteral("main.kbt")));
  const QString inside = WriteTemplate(QDir(folder).filePath(QStringLiteral("details")),
                                       QStringLiteral("orders.kbt"), {QStringLiteral("OrderNo")});
  const QString outside = WriteTemplate(dir.filePath(QStringLiteral("elsewhere")),
                                        QStringLiteral("other.kbt"), {QStringLiteral("Other")});
  const auto form = Open(memo);
  form->ReportRB->setChecked(true);
  // isVisible is true only for a widget whose window is shown, so without this the warning check
  // at the end could not pass.
  form->show();
  // The file dialog answers with the file inside the folder.
  dialogs.OnShowModal = [&](QDialog& shown) {
    auto* files = qobject_cast<QFileDialog*>(&shown);
    if (!files) return mrCancel;
    files->selectFile(inside);
    return mrOk;
  };
  form->ReportNameE->OnButtonClick(form->ReportNameE);
  EXPECT_EQ(form->ReportNameE->currentText(), QStringLiteral("details/orders.kbt"));
  EXPECT_EQ(ItemTexts(*form->ReportParamCB), QStringList{QStringLiteral("OrderNo")});
  // Qt makes the first item added to an empty combo box current, so the empty text shows that no
  // variable was chosen on the user's behalf.
  EXPECT_TRUE(form->ReportParamCB->currentText().isEmpty());
  EXPECT_FALSE(form->ReportWarningL->isVisible());
  form->FormHide(mrOk);
  EXPECT_EQ(memo->Hyperlink()->DetailReport(), QStringLiteral("details/orders.kbt"));

  form->ChooseReportFile(outside);
  EXPECT_EQ(form->ReportNameE->currentText(), outside);
  EXPECT_EQ(ItemTexts(*form->ReportParamCB), QStringList{QStringLiteral("Other")});
  EXPECT_TRUE(form->ReportWarningL->isVisible());
  EXPECT_FALSE(form->ReportWarningL->text().isEmpty());
}

// The text object's "Hyperlink..." item through the real dialog: the link
// edited on the copy reaches the unprotected texts, the look only the text
// the menu was opened for.
TEST_F(HyperlinkEditorTest, TheMenuItemAppliesTheDialogToTheSelection) {
  auto* locked = kbo::Create<TkboMemoView>(designer.ReportPage());
  locked->SetRestrictions({rfDontModify});
  auto* other = kbo::Create<TkboMemoView>(designer.ReportPage());
  // memo is the object the editor below is created for; the other two are reached only through the
  // selection, one of them protected against changes.
  designer.SelectedObjects() = {memo, locked, other};
  dialogs.OnShowModal = [](QDialog& shown) {
    auto& form = dynamic_cast<TkboHyperlinkEditorForm&>(shown);
    form.AnchorRB->setChecked(true);
    form.AnchorE->setText(QStringLiteral("Total"));
    form.ModifyAppearanceCB->setChecked(true);
    return mrOk;
  };
  const kbo::Owned<TkboComponentEditor> editor(
      kboComponentEditors().GetComponentEditor(memo, &designer, nullptr));
  EXPECT_TRUE(editor->Execute(TkboCustomMemoEditor::TagHyperlink, true));
  for (TkboMemoView* changed : {memo, other}) {
    EXPECT_EQ(changed->Hyperlink()->Kind(), hkAnchor);
    EXPECT_EQ(changed->Hyperlink()->Value(), QStringLiteral("Total"));
  }
  EXPECT_EQ(memo->Cursor(), crHandPoint);
  EXPECT_EQ(other->Cursor(), crDefault);
  EXPECT_EQ(locked->Hyperlink()->Kind(), hkURL);
  EXPECT_EQ(locked->Cursor(), crDefault);
}

TEST(DetailReportPath, NamesAndReach) {
  // The stored name is relative only if the chosen file is in or below the report's folder. /rx
  // begins with the same letters as /r but is another folder, so a plain prefix comparison would
  // be wrong. A report with an empty file name has no folder and leaves the path as chosen.
  const struct {
    const char* Chosen;
    const char* Report;
    const char* Stored;
  } names[] = {
      {"/r/a.kbt", "/r/main.kbt", "a.kbt"},
      {"/r/sub/a.kbt", "/r/main.kbt", "sub/a.kbt"},
      {"/other/a.kbt", "/r/main.kbt", "/other/a.kbt"},
      {"/rx/a.kbt", "/r/main.kbt", "/rx/a.kbt"},
      {"/r/a.kbt", "", "/r/a.kbt"},
  };
  for (const auto& n : names)
    EXPECT_EQ(kboDetailReportName(QLatin1String(n.Chosen), QLatin1String(n.Report)), QLatin1String(n.Stored))
        << n.Chosen;
  // "sub/../a.kbt" goes one folder down and one up, so it ends in the report's folder and is
  // reachable. An empty name counts as reachable too.
  for (const char* name : {"a.kbt", "sub/a.kbt", "sub/../a.kbt", ""})
    EXPECT_TRUE(kboDetailReportReachable(QLatin1String(name))) << name;
  // "sub/../../a.kbt" goes down one and up two, ending above the folder. An absolute path is
  // refused even for /r/a.kbt, since the function gets no report folder to compare with.
  for (const char* name : {"/r/a.kbt", "../a.kbt", "sub/../../a.kbt", ".."})
    EXPECT_FALSE(kboDetailReportReachable(QLatin1String(name))) << name;
  // The folder of main.kbt is /r, and the relative name is joined to it; an absolute name, as in
  // the next check, ignores the report.
  EXPECT_EQ(kboDetailReportFile(QStringLiteral("sub/a.kbt"), QStringLiteral("/r/main.kbt")),
            QStringLiteral("/r/sub/a.kbt"));
  EXPECT_EQ(kboDetailReportFile(QStringLiteral("/x/a.kbt"), QStringLiteral("/r/main.kbt")),
            QStringLiteral("/x/a.kbt"));
}

}  // namespace
