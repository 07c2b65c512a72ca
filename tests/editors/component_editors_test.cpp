// The component editors as the designer window uses them: which editor the
// registry gives each class, and double clicks answered by the test dialog
// service.
#include <gtest/gtest.h>

#include <QPushButton>

#include "designer/seams/kboDialogOpeners.h"
#include "designer/seams/kboToolWindows.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboEditCommands.h"
#include "designer/window/kboInsertCommands.h"
#include "designtools/components/kboBandEditors.h"
#include "designtools/components/kboDialogControlEditor.h"
#include "designtools/components/kboLineEditor.h"
#include "designtools/components/kboMemoEditors.h"
#include "designtools/components/kboPageEditors.h"
#include "designtools/components/kboPictureEditor.h"
#include "designtools/components/kboViewEditor.h"
#include "editors/barcode/kboBarcodeEditor.h"
#include "editors/memo/kboEditMemo.h"
#include "editors/picture/kboEditPicture.h"
#include "model/bases/kboRegistries.h"
#include "model/data/kboDataSet.h"
#include "model/data/kboDialogComponent.h"
#include "model/objects/kboBarcode.h"
#include "model/objects/kboLineView.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboPictureView.h"
#include "model/objects/kboShapeView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/report/kboSubreport.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "platform/graphics/kboPicture.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/ui/kboDialogs.h"

namespace {

// A minimal dialog control around a plain QPushButton. No editor is registered for it here, so the
// registry has to find one through its ancestor TkboDialogControl. The double-click test uses it
// as the button that gets a handler.
class TEditorButton : public TkboDialogControl {
  KBO_CLASS(TEditorButton, TkboDialogControl)
 public:
  explicit TEditorButton(TComponent* owner) : TkboDialogControl(owner) { InitControl(new QPushButton()); }
};

}  // namespace

KBO_CLASS_INFO(TEditorButton, c) {}

namespace {

// The class of the editor the registry gives an object of the class.
QString EditorOf(const kbo::ClassInfo& cls, TkboReport* report) {
  // The report is passed as owner, but the object is freed on return. The editor is declared after
  // it and so is destroyed first, while the object it was made for still exists.
  kbo::Owned<TObject> object(cls.Create(report));
  // A null designer and menu are enough because the editor is asked for its class here and is not
  // run.
  kbo::Owned<TkboComponentEditor> editor(
      kboComponentEditors().GetComponentEditor(kbo::As<TkboComponent>(object.get()), nullptr, nullptr));
  // No editor gives an empty name, which fails the comparison in the test with the class named
  // instead of dereferencing null.
  return editor ? editor->ClassType().Name() : QString();
}

// Every registered class, and descendants that are not registered: the
// exact class wins, else the last registered ancestor.
TEST(ComponentEditorRegistry, EachClassGetsItsEditor) {
  kbo::Owned<TkboReport> report(kbo::Create<TkboReport>(nullptr));
  // TkboSysMemoView and TkboDMPMemoView show the two outcomes: the first has an editor of its own,
  // the second gets the same one as TkboMemoView.
  const struct {
    const kbo::ClassInfo& Object;
    const kbo::ClassInfo& Editor;
  } cases[] = {
      {TkboReportPage::StaticClassInfo(), TkboPageEditor::StaticClassInfo()},
      {TkboShapeView::StaticClassInfo(), TkboViewEditor::StaticClassInfo()},
      {TkboMemoView::StaticClassInfo(), TkboMemoEditor::StaticClassInfo()},
      {TkboSysMemoView::StaticClassInfo(), TkboSysMemoEditor::StaticClassInfo()},
      {TkboDMPMemoView::StaticClassInfo(), TkboMemoEditor::StaticClassInfo()},
      {TkboLineView::StaticClassInfo(), TkboLineEditor::StaticClassInfo()},
      {TkboDMPLineView::StaticClassInfo(), TkboLineEditor::StaticClassInfo()},
      {TkboPictureView::StaticClassInfo(), TkboPictureEditor::StaticClassInfo()},
      {TkboChild::StaticClassInfo(), TkboBandEditor::StaticClassInfo()},
      {TkboFooter::StaticClassInfo(), TkboBandEditor::StaticClassInfo()},
      {TkboGroupFooter::StaticClassInfo(), TkboBandEditor::StaticClassInfo()},
      {TkboReportTitle::StaticClassInfo(), TkboBandEditor::StaticClassInfo()},
      {TkboMasterData::StaticClassInfo(), TkboDataBandEditor::StaticClassInfo()},
      {TkboDetailData::StaticClassInfo(), TkboDataBandEditor::StaticClassInfo()},
      {TkboHeader::StaticClassInfo(), TkboHeaderEditor::StaticClassInfo()},
      {TkboPageHeader::StaticClassInfo(), TkboPageHeaderEditor::StaticClassInfo()},
      {TkboPageFooter::StaticClassInfo(), TkboPageFooterEditor::StaticClassInfo()},
      {TkboGroupHeader::StaticClassInfo(), TkboGroupHeaderEditor::StaticClassInfo()},
      {TkboColumnHeader::StaticClassInfo(), TkboColumnHeaderEditor::StaticClassInfo()},
      {TkboColumnFooter::StaticClassInfo(), TkboColumnFooterEditor::StaticClassInfo()},
      {TkboOverlay::StaticClassInfo(), TkboOverlayEditor::StaticClassInfo()},
      {TEditorButton::StaticClassInfo(), TkboDialogControlEditor::StaticClassInfo()},
      {TkboSubreport::StaticClassInfo(), TkboSubreportEditor::StaticClassInfo()},
      {TkboBarCodeView::StaticClassInfo(), TkboBarcodeEditor::StaticClassInfo()},
  };
  // Names are compared, not instances, since EditorOf has destroyed the editor by the time it
  // returns.
  for (const auto& c : cases)
    EXPECT_EQ(EditorOf(c.Object, report.get()), c.Editor.Name()) << c.Object.Name().toStdString();
}

// A designer window on Page1 with a master data band holding Memo1 (bound
// to a field), Picture1 and Subreport1, whose page is Page2.
class ComponentEditorsTest : public ::testing::Test {
 protected:
  // The report is built before the window opens on it, and the window is registered with the
  // report and shown before a page is selected. The band and the views are created with Page1 as
  // owner and both pages with the report, so the destructor frees the report alone and not its
  // parts.
  ComponentEditorsTest() {
    report = kbo::Create<TkboReport>(nullptr);
    page = kbo::Create<TkboReportPage>(report);
    page->SetName(QStringLiteral("Page1"));
    auto* band = kbo::Create<TkboMasterData>(page);
    band->SetName(QStringLiteral("MasterData1"));
    band->SetParent(page);
    band->SetBounds(0, 20, 500, 120);
    memo = Add<TkboMemoView>(band, "Memo1", 10);
    // A field name without a data set; the binding test adds the set and changes the field to
    // Code.
    memo->SetDataField(QStringLiteral("Name"));
    Add<TkboPictureView>(band, "Picture1", 120);
    subreport = Add<TkboSubreport>(band, "Subreport1", 240);
    subPage = kbo::Create<TkboReportPage>(report);
    subPage->SetName(QStringLiteral("Page2"));
    // This link makes Page2 a subreport's page, and the page options test depends on it.
    subreport->SetPage(subPage);
    form = static_cast<TkboDesignerForm*>(kboDesignerClass(nullptr, report, false));
    report->SetDesigner(form);
    form->show();
    form->SetPage(page);
    // Runs in place of a modal dialog: it notes the title, then lets answer act on the dialog and
    // uses what that returns as the modal result. With no answer set, the dialog counts as
    // cancelled.
    dialogs.OnShowModal = [this](QDialog& dialog) {
      shown << dialog.windowTitle();
      return answer ? answer(dialog) : int(mrCancel);
    };
  }
  // The window goes before the report it works on. If the window was already destroyed, the
  // QPointer holds null and the delete does nothing.
  ~ComponentEditorsTest() override {
    delete form.data();
    TObject::Free(report);
  }
  // Page1 is the owner whatever parent is passed. Callers choose just the left edge; top 10, width
  // 100 and height 40 are fixed.
  template <class V>
  V* Add(TkboComponent* parent, const char* name, double left) {
    auto* view = kbo::Create<V>(page);
    view->SetName(QString::fromLatin1(name));
    view->SetParent(parent);
    view->SetBounds(left, 10, 100, 40);
    return view;
  }
  // Stands in for a double click. The object has to become the whole selection first, because
  // DoEdit takes no argument and works from what is selected.
  void DoubleClick(TkboComponent* object) {
    form->SelectedObjects() = {object};
    form->Commands().Insert().DoEdit();
  }
  // Looks the picture up by name on every call instead of keeping a pointer as memo does, so that
  // after an undo it returns the object the report holds then.
  TkboPictureView* Picture() const {
    return kbo::As<TkboPictureView>(report->FindObject(QStringLiteral("Picture1")));
  }

  TestDialogService dialogs;
  std::function<int(QDialog&)> answer;
  QStringList shown;
  TkboReport* report;
  TkboReportPage* page;
  TkboReportPage* subPage;
  TkboMemoView* memo;
  TkboSubreport* subreport;
  QPointer<TkboDesignerForm> form;
};

// Page2 belongs to Subreport1, so its double click must open nothing. The second half shows that
// the same steps do open a dialog on Page1, so the empty list before it is not just a click that
// went nowhere.
TEST_F(ComponentEditorsTest, PageOptionsOnlyForAPageThatIsNoSubreports) {
  form->SetPage(subPage);
  DoubleClick(subPage);
  EXPECT_TRUE(shown.isEmpty());
  form->SetPage(page);
  DoubleClick(page);
  EXPECT_EQ(shown, QStringList{QStringLiteral("Page Options")});
}

// The flag is cleared first so that its value at the end speaks for the double click alone, which
// moves the window from Page1 to Page2.
TEST_F(ComponentEditorsTest, ASubreportShowsItsPageWithoutAChange) {
  form->SetModified(false);
  DoubleClick(subreport);
  EXPECT_EQ(form->Page(), subPage);
  EXPECT_FALSE(form->Modified());
}

// The memo editor's OK gives the object its text and drops the data field;
// the same dialog from the inspector's Memo row keeps the field.
TEST_F(ComponentEditorsTest, TheMemoDialogClearsTheDataFieldTheMemoRowDoesNot) {
  QString typed = QStringLiteral("Hi");
  // The text is captured by reference, so assigning typed later changes what the next dialog
  // enters without a new answer.
  answer = [&typed](QDialog& dialog) {
    // The cast to a reference throws std::bad_cast if some other dialog opened, so the test fails
    // there instead of misreading the object.
    dynamic_cast<TkboMemoEditorForm&>(dialog).MemoE->setPlainText(typed);
    return int(mrOk);
  };
  EXPECT_TRUE(kboOpenDialog(TkboDesignerDialog::ddMemo, *form, memo));
  EXPECT_EQ(memo->DataField(), QStringLiteral("Name"));
  typed = QStringLiteral("Hello");
  DoubleClick(memo);
  // Trimmed, so that a line break at the end of the memo's text does not matter.
  EXPECT_EQ(memo->GetText().trimmed(), QStringLiteral("Hello"));
  EXPECT_TRUE(memo->DataField().isEmpty());
  EXPECT_TRUE(form->Modified());
}

// A memo bound to a field shows the binding as its text: OK alone changes
// nothing, a changed text replaces the binding.
TEST_F(ComponentEditorsTest, TheMemoDialogKeepsABindingItsOkDidNotChange) {
  // The set's user name is the first half of the text shown: Customers with the field Code reads
  // [Customers."Code"].
  auto* customers = kbo::Create<TkboUserDataSet>(report);
  customers->SetUserName(QStringLiteral("Customers"));
  memo->SetDataSet(customers);
  memo->SetDataField(QStringLiteral("Code"));
  QString text;
  QString typed;
  answer = [&](QDialog& dialog) {
    auto& editor = dynamic_cast<TkboMemoEditorForm&>(dialog);
    text = editor.MemoE->toPlainText();
    // While typed is empty the dialog is confirmed untouched, which is the case where the binding
    // must stay.
    if (!typed.isEmpty()) editor.MemoE->setPlainText(typed);
    return int(mrOk);
  };
  DoubleClick(memo);
  EXPECT_EQ(text, QStringLiteral("[Customers.\"Code\"]"));
  EXPECT_EQ(memo->DataField(), QStringLiteral("Code"));
  // The binding was shown in the editor but not stored: the memo's own text is still empty after
  // OK.
  EXPECT_EQ(memo->GetText(), QString());
  // The inspector's Memo row shows the same and keeps it the same way.
  EXPECT_TRUE(kboOpenDialog(TkboDesignerDialog::ddMemo, *form, memo));
  EXPECT_EQ(memo->DataField(), QStringLiteral("Code"));
  // The new text still contains the expression, but it is no longer the bare binding, so the field
  // is emptied and the whole line becomes the memo's text.
  typed = QStringLiteral("Code: [Customers.\"Code\"]");
  DoubleClick(memo);
  EXPECT_TRUE(memo->DataField().isEmpty());
  EXPECT_EQ(memo->GetText().trimmed(), typed);
}

// A system text opens the system-text dialog, not the memo editor; Cancel
// changes nothing.
TEST_F(ComponentEditorsTest, ASystemTextOpensTheSystemTextDialog) {
  // No answer is set in this test, so the dialog is recorded and then cancelled.
  auto* system = Add<TkboSysMemoView>(memo->Parent(), "SysMemo1", 360);
  system->SetText(QStringLiteral("[Page#]"));
  form->SetModified(false);
  DoubleClick(system);
  EXPECT_EQ(shown, QStringList{QStringLiteral("System Memo")});
  EXPECT_EQ(system->GetText().trimmed(), QStringLiteral("[Page#]"));
  EXPECT_FALSE(form->Modified());
}

TEST_F(ComponentEditorsTest, AButtonsDoubleClickWritesItsClickHandlerAndShowsTheCode) {
  auto* dialog = kbo::Create<TkboDialogPage>(report);
  dialog->SetName(QStringLiteral("Dialog1"));
  auto* button = kbo::Create<TEditorButton>(dialog);
  button->SetName(QStringLiteral("Button1"));
  button->SetParent(dialog);
  // The dialog page was created after the window opened, so the pages are reloaded before it is
  // selected.
  form->ReloadPages(-2);
  form->SetPage(dialog);
  DoubleClick(button);
  // The handler's name is the object's name followed by the event's: Button1 and OnClick give
  // Button1OnClick.
  EXPECT_EQ(button->OnClick, QStringLiteral("Button1OnClick"));
  // A null page means that the window shows the code.
  EXPECT_EQ(form->Page(), nullptr);
  const TStrings& code = *form->GetCode();
  const QString heading = QStringLiteral("procedure Button1OnClick(Sender: TkboComponent);");
  int at = -1;
  for (int i = 0; i < code.Count(); ++i)
    if (code[i] == heading) at = i;
  ASSERT_GE(at, 0) << code.Text().toStdString();
  // Column 3 of the handler's body, the third line after its heading.
  EXPECT_EQ(form->CodeWindow()->GetPos(), QPoint(3, at + 3));

  // Named already: the code shows at column 1, nothing changes.
  form->SetPage(dialog);
  // An unchanged count after the second double click shows that no second handler was written.
  const int lines = code.Count();
  form->SetModified(false);
  DoubleClick(button);
  EXPECT_EQ(form->GetCode()->Count(), lines);
  EXPECT_EQ(form->CodeWindow()->GetPos(), QPoint(1, at + 3));
  EXPECT_FALSE(form->Modified());
}

// The edited picture goes into the designer's picture cache: undoing a
// later move restores it from there.
TEST_F(ComponentEditorsTest, AnEditedPictureSurvivesTheUndoOfAMove) {
  answer = [](QDialog& dialog) {
    // The width of 12 is the mark by which the checks below recognise this picture.
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    auto* graphic = new TPortableNetworkGraphic;
    graphic->SetImage(image);
    dynamic_cast<TkboPictureEditorForm&>(dialog).Picture()->TakeGraphic(graphic);
    return int(mrOk);
  };
  DoubleClick(Picture());
  // Without the picture in place before the move, the check after the undo would prove nothing.
  ASSERT_EQ(Picture()->Picture()->Width(), 12);
  Picture()->SetLeft(200);
  // SetLeft acts on the object directly, so the designer is told of the change here. The undo then
  // takes the left edge from 200 back to the 120 given in the constructor.
  form->SetModified(true);
  form->Commands().Edit().UndoCmdExecute();
  ASSERT_TRUE(Picture());
  EXPECT_EQ(Picture()->Left(), 120);
  EXPECT_EQ(Picture()->Picture()->Width(), 12);
}

}  // namespace
