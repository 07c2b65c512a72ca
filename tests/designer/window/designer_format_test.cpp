// The designer window's formatting tool bars, zoom box and alignment
// palette, offscreen: the dispatcher as a table of tag, value and
// selection; the editors, where Cancel changes nothing; the checked box
// texts; the highlight button; the colour drop-down's guard; the fitting
// zoom entries; and the palette's minimum selections.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QScrollArea>
#include <QToolButton>

#include "designer/controls/kboSelectors.h"
#include "designer/core/kboDesignerCore.h"
#include "designer/format/kboSampleFormat.h"
#include "designer/popup/kboPopupForm.h"
#include "designer/seams/kboDialogOpeners.h"
#include "designer/undo/kboUndoBuffer.h"
#include "designer/window/kboAlignCommands.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboFormatBars.h"
#include "designer/window/kboFormatCommands.h"
#include "designer/workspace/kboDesignerWorkspace.h"
#include "model/objects/kboHighlight.h"
#include "model/objects/kboLineView.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboPictureView.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/report/kboStyles.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "platform/graphics/kboFont.h"
#include "platform/ui/kboDialogs.h"
#include "preview/widgets/kboFontComboBox.h"
#include "ui_kboDesignerForm.h"

namespace {

// Drives the designer window's formatting controls as a user would and checks the model objects,
// the undo count and the modified flag afterwards. Each test calls Open, which builds the window
// and puts objects on its page. Most then call Select, so that the controls describe the chosen
// objects, and trigger an action, choose a box text or call a handler of the format bars. Dialogs
// are replaced by openers that edit the object they are handed and return true for OK or false for
// Cancel. The popup clock, the last popup close and the openers are shared by the whole process,
// so TearDown puts them back.
class DesignerFormatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Report = kbo::Create<TkboReport>(nullptr);
    SavedClock = kboPopupClock;
  }
  void TearDown() override {
    // The window goes before the report it edits. If a test never opened one, the pointer is null
    // and the delete does nothing.
    delete Form.data();
    TObject::Free(Report);
    kboClearDialogOpeners();
    // One test installs a clock that reads a local variable by reference; left in place, it would
    // read a dead variable in the next test.
    kboPopupClock = SavedClock;
    PopupCloseTick = {};
  }
  // The window on a page with a band holding a memo, a picture and a line.
  TkboDesignerForm& Open() {
    // The cast is unchecked: it relies on the factory building a TkboDesignerForm.
    Form = static_cast<TkboDesignerForm*>(kboDesignerClass(nullptr, Report, false));
    Report->SetDesigner(Form);
    // A fixed size keeps results that depend on the layout, such as the scroll box size in the
    // zoom test, from following a default window size.
    Form->resize(900, 700);
    Form->show();
    Band = kbo::Create<TkboMasterData>(Form->Page());
    Band->SetBounds(0, 20, 700, 100);
    Memo = kbo::Create<TkboMemoView>(Band);
    Memo->SetBounds(10, 10, 100, 20);
    Picture = kbo::Create<TkboPictureView>(Band);
    Picture->SetBounds(200, 10, 50, 50);
    // The line gets no bounds, since it serves just as an object without text in the highlight
    // test.
    Line = kbo::Create<TkboLineView>(Band);
    // The objects were made straight in the model, so the window has to be told to take them in.
    Form->UpdateObjects();
    return *Form;
  }
  // Replaces the selection through the returned reference, which by itself refreshes no control.
  // UpdateControls then brings button states and box texts in line; without it, isChecked would
  // still speak of the previous selection. The order of the list matters, because controls and
  // editors start from the first suitable object.
  void Select(QList<TkboComponent*> objects) {
    Form->SelectedObjects() = objects;
    Form->UpdateControls();
  }
  // Looks the action up by its object name. A name that belongs to no action gives null, which the
  // test of cancelled editors uses to tell an action from a plain button.
  QAction* Action(const char* name) const { return Form->MainWindow()->findChild<QAction*>(name); }
  QComboBox* Box(const char* name) const { return Form->MainWindow()->findChild<QComboBox*>(name); }
  QToolButton* Button(const char* name) const { return Form->MainWindow()->findChild<QToolButton*>(name); }
  // Chooses Text in a box as the user does.
  void Choose(const char* name, const QString& text) {
    // QComboBox emits textActivated just for a user's choice, not for setCurrentText, so the
    // signal is sent by hand once the text is in place.
    QComboBox* box = Box(name);
    box->setCurrentText(text);
    emit box->textActivated(text);
  }
  // Tests compare this count before and after a step, never with a fixed number, as earlier steps
  // may have added snapshots of their own.
  int Snapshots() const { return Form->Core().UndoBuffer().UndoCount(); }

  std::function<int64_t()> SavedClock;
  TestDialogService Dialogs;
  TkboReport* Report = nullptr;
  // Becomes null if the window is destroyed elsewhere, so TearDown can't delete it twice.
  QPointer<TkboDesignerForm> Form;
  TkboMasterData* Band = nullptr;
  TkboMemoView* Memo = nullptr;
  TkboPictureView* Picture = nullptr;
  TkboLineView* Line = nullptr;
};

// Runs each tag on a memo and a picture together. Font style and frame reach both objects, while
// text alignment and rotation concern the memo alone.
TEST_F(DesignerFormatTest, TheDispatcherChangesWhatEachTagConcerns) {
  Open();
  struct Case {
    const char* Name;
    std::function<bool()> MemoChanged, PictureChanged;
  };
  const Case cases[] = {
      {"BoldB", [this] { return Memo->Font()->Style().Contains(fsBold); },
       [this] { return Picture->Font()->Style().Contains(fsBold); }},
      {"TextAlignCenterB", [this] { return Memo->HAlign() == haCenter; }, [] { return false; }},
      {"TextAlignBottomB", [this] { return Memo->VAlign() == vaBottom; }, [] { return false; }},
      {"FrameTopB", [this] { return Memo->Frame()->Typ().Contains(ftTop); },
       [this] { return Picture->Frame()->Typ().Contains(ftTop); }},
      {"R90MI", [this] { return Memo->Rotation() == 90; }, [] { return false; }},
  };
  for (const Case& c : cases) {
    // Selecting again on each pass refreshes the controls after the previous click.
    Select({Memo, Picture});
    const int before = Snapshots();
    Action(c.Name)->trigger();
    EXPECT_TRUE(c.MemoChanged()) << c.Name;
    // The names are compared as std::string because == on two const char* would compare addresses.
    // Just BoldB and FrameTopB are expected to change the picture.
    EXPECT_EQ(c.PictureChanged(), std::string(c.Name) == "BoldB" || std::string(c.Name) == "FrameTopB")
        << c.Name;
    // Two objects are selected, yet one click is one undo step.
    EXPECT_EQ(Snapshots(), before + 1) << c.Name;
  }
  // With the memo alone the button shows down: a click takes the style away.
  Select({Memo});
  // trigger flips a checkable action before its handlers run, so the style is taken away just when
  // the button was down beforehand.
  ASSERT_TRUE(Action("BoldB")->isChecked());
  Action("BoldB")->trigger();
  EXPECT_FALSE(Memo->Font()->Style().Contains(fsBold));
}

TEST_F(DesignerFormatTest, AFontChosenInTheNameBoxReachesEveryObjectOnce) {
  Open();
  // The box is found as a QComboBox, but the replaceable family source belongs to the derived
  // class.
  auto* fonts = static_cast<TkboFontComboBox*>(Box("FontNameCB"));
  // Two invented families make the result independent of the fonts installed on the machine.
  // RefreshFontList has to follow, so that the box is filled from the new source.
  fonts->Families = [] {
    return std::vector<TkboFontComboBox::TFamily>{{QStringLiteral("Alpha"), 4}, {QStringLiteral("Beta"), 4}};
  };
  fonts->RefreshFontList();
  Select({Memo, Picture});
  const int before = Snapshots();
  // This box is driven by the index of the chosen entry, not by its text, so Choose would not do
  // here.
  emit fonts->activated(fonts->findText(QStringLiteral("Beta")));
  EXPECT_EQ(Memo->Font()->Name(), QStringLiteral("Beta"));
  EXPECT_EQ(Picture->Font()->Name(), QStringLiteral("Beta"));
  EXPECT_EQ(Snapshots(), before + 1);
}

TEST_F(DesignerFormatTest, FramesOfBandsPagesAndRestrictedObjects) {
  Open();
  // A band has no frame, yet the click marks the report modified.
  // (The tool bar disables the buttons for such a selection; the click is
  // made directly.)
  Select({Band});
  const int before = Snapshots();
  // A disabled QAction ignores trigger, so the handler is called with the action as its sender.
  Form->Commands().FormatBars().ToolButtonClick(Action("FrameAllB"));
  EXPECT_EQ(Snapshots(), before + 1);
  EXPECT_TRUE(Form->Modified());
  // A report page's frame is its page frame.
  auto* page = kbo::As<TkboReportPage>(Form->Page());
  Select({page});
  Form->Commands().FormatBars().ToolButtonClick(Action("FrameAllB"));
  EXPECT_EQ(page->Frame()->Typ(), TkboFrameTypes({ftLeft, ftRight, ftTop, ftBottom}));
  // An object that may not be modified is left alone.
  Picture->SetRestrictions({rfDontModify});
  Select({Memo, Picture});
  // This one goes through trigger, which works just on an enabled action: one selected object that
  // may be modified is enough to keep the button usable.
  Action("FrameAllB")->trigger();
  EXPECT_EQ(Memo->Frame()->Typ(), TkboFrameTypes({ftLeft, ftRight, ftTop, ftBottom}));
  EXPECT_TRUE(Picture->Frame()->Typ().Empty());
  // With nothing it may modify, a click marks nothing.
  Select({Picture});
  // The clicks above have added snapshots, so a new starting count is needed.
  const int untouched = Snapshots();
  Form->Commands().FormatBars().ToolButtonClick(Action("FrameNoB"));
  EXPECT_EQ(Snapshots(), untouched);
}

TEST_F(DesignerFormatTest, StylesDetachAndTheSampleFollows) {
  Open();
  // The style is added to the report behind the window's back. UpdateStyles then refills the style
  // box, without which the name could be neither shown nor chosen.
  TkboStyleItem* heading = Report->Styles()->Add();
  heading->SetName(QStringLiteral("Heading"));
  Form->UpdateStyles();
  Memo->SetStyle(QStringLiteral("Heading"));
  Select({Memo});
  EXPECT_EQ(Box("StyleCB")->currentText(), QStringLiteral("Heading"));
  // A manual format detaches the memo and becomes the sample's.
  Action("BoldB")->trigger();
  EXPECT_TRUE(Memo->Style().isEmpty());
  // Entry 0 stands for no style, so the box follows the memo that has just lost its own.
  EXPECT_EQ(Box("StyleCB")->currentIndex(), 0);
  // This memo is made after the click, so bold can reach it just through the sample format.
  auto* inserted = kbo::Create<TkboMemoView>(Band);
  Form->SampleFormat()->ApplyTo(inserted);
  EXPECT_TRUE(inserted->Font()->Style().Contains(fsBold));
  // The style box's first entry clears the style; a name sets it.
  Choose("StyleCB", QStringLiteral("Heading"));
  EXPECT_EQ(Memo->Style(), QStringLiteral("Heading"));
  // The first entry is taken by position, so the test does not depend on its caption.
  // setCurrentIndex emits no textActivated either, hence the signal by hand.
  Box("StyleCB")->setCurrentIndex(0);
  emit Box("StyleCB")->textActivated(Box("StyleCB")->itemText(0));
  EXPECT_TRUE(Memo->Style().isEmpty());
}

TEST_F(DesignerFormatTest, ACheckedDotMatrixItemTakesTheStyleFromEveryObject) {
  // Set before Open, so that the window is built for a dot-matrix report.
  Report->SetDotMatrixReport(true);
  Open();
  auto* bold = kbo::Create<TkboDMPMemoView>(Band);
  // One memo has the style and the other lacks it, so the order of the selection decides what the
  // menu item shows.
  bold->SetFontStyle({fsxBold});
  auto* plain = kbo::Create<TkboDMPMemoView>(Band);
  Form->UpdateObjects();
  // The first shows checked: both lose the style, the one without it too.
  Select({bold, plain});
  ASSERT_TRUE(Action("BoldMI")->isChecked());
  Action("BoldMI")->trigger();
  EXPECT_FALSE(bold->FontStyle().Contains(fsxBold));
  EXPECT_FALSE(plain->FontStyle().Contains(fsxBold));
  // Neither memo is condensed, so the item starts unchecked and the click gives the style to both.
  Select({plain, bold});
  ASSERT_FALSE(Action("CondensedMI")->isChecked());
  Action("CondensedMI")->trigger();
  EXPECT_TRUE(bold->FontStyle().Contains(fsxCondensed) && plain->FontStyle().Contains(fsxCondensed));
  // On a dot-matrix report the font button carries a menu, whereas the editor tests below use it
  // as a plain click.
  EXPECT_TRUE(Button("FontB")->menu());
}

TEST_F(DesignerFormatTest, CancelInAnEditorChangesNothing) {
  Open();
  // Manual formatting clears the style name, so a name that survives shows that no part of the
  // formatting ran.
  Memo->SetStyle(QStringLiteral("Kept"));
  struct Case {
    const char* Button;
    TkboDesignerDialog Dialog;
  };
  for (const Case& c :
       {Case{"FrameEditB", TkboDesignerDialog::ddFrame}, Case{"FillEditB", TkboDesignerDialog::ddFill},
        Case{"FontB", TkboDesignerDialog::ddFont}}) {
    // An opener that returns false plays a dialog closed with Cancel.
    kboSetDialogOpener(c.Dialog, [](TkboCustomDesigner&, TObject*) { return false; });
    Select({Memo, Picture});
    // Cleared on each pass, so that a set flag can come just from the editor under test.
    Form->SetModified(false);
    const int before = Snapshots();
    // FontB is a tool button without an action of that name, so the lookup gives null and the
    // button itself is clicked.
    if (QAction* action = Action(c.Button))
      action->trigger();
    else
      Button(c.Button)->click();
    EXPECT_EQ(Snapshots(), before) << c.Button;
    EXPECT_FALSE(Form->Modified()) << c.Button;
    EXPECT_EQ(Memo->Style(), QStringLiteral("Kept")) << c.Button;
  }
}

TEST_F(DesignerFormatTest, ConfirmedEditorsGiveEveryObjectTheResult) {
  Open();
  // Just the picture gets a left frame line, so the opener can tell whose frame it was handed.
  Picture->Frame()->SetTyp({ftLeft});
  // The opener edits the object it receives, as the dialog would, and returns true for OK. The
  // window then has to carry the result to the whole selection.
  kboSetDialogOpener(TkboDesignerDialog::ddFrame, [](TkboCustomDesigner&, TObject* object) {
    auto* frame = kbo::As<TkboFrame>(object);
    // The editor starts from the first selected view's frame.
    EXPECT_EQ(frame->Typ(), TkboFrameTypes({ftLeft}));
    frame->SetTyp({ftTop, ftBottom});
    frame->SetWidth(3);
    return true;
  });
  kboSetDialogOpener(TkboDesignerDialog::ddFont, [](TkboCustomDesigner&, TObject* object) {
    kbo::As<TFont>(object)->SetName(QStringLiteral("Chosen"));
    return true;
  });
  // The picture comes first on purpose: with the memo in front, the frame handed over would not be
  // the one with ftLeft.
  Select({Picture, Memo});
  Action("FrameEditB")->trigger();
  Button("FontB")->click();
  for (TkboView* view : {static_cast<TkboView*>(Picture), static_cast<TkboView*>(Memo)}) {
    // The confirmed frame replaces the old one instead of being merged with it: ftLeft is gone
    // from the picture.
    EXPECT_EQ(view->Frame()->Typ(), TkboFrameTypes({ftTop, ftBottom}));
    EXPECT_DOUBLE_EQ(view->Frame()->Width(), 3);
    EXPECT_EQ(view->Font()->Name(), QStringLiteral("Chosen"));
  }
}

TEST_F(DesignerFormatTest, BoxTextsThatAreNoValueChangeNothing) {
  Open();
  Select({Memo});
  const int size = Memo->Font()->Size();
  const int before = Snapshots();
  // One text is no number and the other two are refused as sizes, 0 and 5000.
  for (const char* text : {"12a", "0", "5000"}) {
    Choose("FontSizeCB", QString::fromLatin1(text));
    EXPECT_EQ(Memo->Font()->Size(), size) << text;
  }
  Choose("FrameWidthCB", QStringLiteral("thick"));
  EXPECT_EQ(Snapshots(), before);
  // One message for each refused text: three font sizes and one frame width.
  EXPECT_EQ(Dialogs.Messages.size(), 4u);
  // The box shows the object's value again; good texts apply.
  EXPECT_EQ(Box("FontSizeCB")->currentText(), QString::number(size));
  Choose("FontSizeCB", QStringLiteral("14"));
  // A comma is taken as the decimal sign, so "1,5" becomes 1.5.
  Choose("FrameWidthCB", QStringLiteral("1,5"));
  EXPECT_EQ(Memo->Font()->Size(), 14);
  EXPECT_DOUBLE_EQ(Memo->Frame()->Width(), 1.5);
}

TEST_F(DesignerFormatTest, AClickWhileTheControlsAreFilledChangesNothing) {
  Open();
  Select({Memo});
  // Sets by hand the flag that marks the controls as being filled. While it is true, the
  // dispatcher has to ignore signals from actions and boxes alike.
  Form->UpdatingControls = true;
  Action("BoldB")->trigger();
  Choose("FontSizeCB", QStringLiteral("30"));
  Form->UpdatingControls = false;
  EXPECT_FALSE(Memo->Font()->Style().Contains(fsBold));
  EXPECT_NE(Memo->Font()->Size(), 30);
  // Filling the controls emits nothing that reaches the dispatcher.
  Memo->Font()->SetSize(22);
  // Size and alignment are changed in the model, so UpdateControls has to move a box and a button.
  // If either signal reached the dispatcher, the modified flag cleared below would be set again.
  Memo->SetHAlign(haRight);
  Form->SetModified(false);
  Form->UpdateControls();
  EXPECT_FALSE(Form->Modified());
  EXPECT_TRUE(Action("TextAlignRightB")->isChecked());
}

TEST_F(DesignerFormatTest, HighlightWorksOnTheFirstSelectedTextObject) {
  Open();
  auto* other = kbo::Create<TkboMemoView>(Band);
  Form->UpdateObjects();
  TObject* edited = nullptr;
  // The opener keeps a reference to a local variable. TearDown clears the openers, so it is not
  // called after the test has ended.
  kboSetDialogOpener(TkboDesignerDialog::ddHighlight, [&edited](TkboCustomDesigner&, TObject* object) {
    edited = object;
    auto* memo = kbo::As<TkboCustomMemoView>(object);
    static_cast<TkboHighlight*>(memo->Highlights()->Add())->SetCondition(QStringLiteral("Value > 0"));
    return true;
  });
  // The picture leads the selection and has no highlights, so it has to be passed over to reach
  // the memo.
  Select({Picture, Memo, other});
  Action("HighlightB")->trigger();
  EXPECT_EQ(edited, Memo);
  // The condition was added to the first memo alone; a count of 1 here shows that it was carried
  // over. The assertion stops the test before an empty list is read.
  ASSERT_EQ(other->Highlights()->Count(), 1);
  EXPECT_EQ(other->Highlights()->Items(0)->Condition(), QStringLiteral("Value > 0"));
  EXPECT_TRUE(Form->Modified());
  // No text object: nothing opens.
  edited = nullptr;
  Select({Picture, Line});
  Action("HighlightB")->trigger();
  EXPECT_EQ(edited, nullptr);
}

TEST_F(DesignerFormatTest, AColourDropDownIgnoresTheClickThatClosedAPopup) {
  Open();
  int64_t now = 1000;
  kboPopupClock = [&now] { return now; };
  // Records a popup closed at 1000. The call at 1050 gives no selector, and the same call at 1060
  // opens one.
  PopupCloseTick = {true, 1000};
  QToolButton* fill = Button("FillColorB");
  now = 1050;
  EXPECT_EQ(Form->Commands().FormatBars().ColorPopupMenuPopup(fill), nullptr);
  now = 1060;
  QPointer<TkboColorSelector> selector = Form->Commands().FormatBars().ColorPopupMenuPopup(fill);
  ASSERT_TRUE(selector);
  // A chosen colour fills the selection and is what the button repeats.
  Select({Memo});
  // Setting the colour and calling OnChanged stand in for the user's pick.
  selector->SetColor(clRed);
  selector->OnChanged(selector);
  EXPECT_EQ(Memo->GetFillType(), ftBrush);
  EXPECT_EQ(Memo->GetColor(), clRed);
  EXPECT_EQ(Form->Commands().FormatBars().FillColor, clRed);
  // The pick may already have closed the selector; the QPointer is null if it has been destroyed.
  if (selector) selector->ClosePopup();
  Select({Picture});
  // A click on the button itself applies the remembered colour without opening a selector.
  Form->Commands().FormatBars().ColorButtonClick(fill);
  EXPECT_EQ(Picture->GetColor(), clRed);
}

TEST_F(DesignerFormatTest, TheZoomBoxFitsThePageAndTakesTypedPercentages) {
  Open();
  auto* page = kbo::As<TkboReportPage>(Form->Page());
  page->SetPaperWidth(210);
  const QSize scrollBox = Form->Form().ScrollBox->size();
  // The expected percentage comes from the page size and the visible scroll box. It is a whole
  // percentage, while Scale is a factor: 80 would be 0.8.
  const int width = kboZoomPercent(TkboZoomFit::zfPageWidth, 210, page->PaperHeight(), scrollBox);
  ASSERT_GT(width, 0);
  QComboBox* box = Form->Form().ScaleCB;
  Choose("ScaleCB", box->itemText(TkboFormatBars::ScaleFitIndex));
  EXPECT_DOUBLE_EQ(Form->Core().Settings().Scale, width / 100.0);
  EXPECT_EQ(box->currentText(), QString::number(width) + QStringLiteral("%"));
  // The entry after the page-width one fits the whole page, so the height counts as well.
  Choose("ScaleCB", box->itemText(TkboFormatBars::ScaleFitIndex + 1));
  EXPECT_DOUBLE_EQ(Form->Core().Settings().Scale,
                   kboZoomPercent(TkboZoomFit::zfWholePage, 210, page->PaperHeight(), scrollBox) / 100.0);
  // A space before the percent sign is accepted: "150 %" gives a scale of 1.5, and the box
  // rewrites it as "150%".
  Choose("ScaleCB", QStringLiteral("150 %"));
  EXPECT_DOUBLE_EQ(Form->Core().Settings().Scale, 1.5);
  EXPECT_EQ(box->currentText(), QStringLiteral("150%"));
  // A text that is no number leaves the scale alone, and the box returns to the value in force.
  Choose("ScaleCB", QStringLiteral("big"));
  EXPECT_DOUBLE_EQ(Form->Core().Settings().Scale, 1.5);
  EXPECT_EQ(box->currentText(), QStringLiteral("150%"));
}

TEST_F(DesignerFormatTest, ThePaletteMarksModifiedOnlyWithEnoughObjects) {
  Open();
  Select({Memo});
  Form->SetModified(false);
  const int before = Snapshots();
  // Aligning and equal width need a second object to relate to, so with one selected nothing is
  // recorded.
  Form->Commands().FormatBars().AlignClick(TkboAlignCommand::acAlignLefts);
  Form->Commands().FormatBars().AlignClick(TkboAlignCommand::acSameWidth);
  EXPECT_EQ(Snapshots(), before);
  EXPECT_FALSE(Form->Modified());
  // Centring acts on one object; so does fit to grid.
  Form->Commands().FormatBars().AlignClick(TkboAlignCommand::acCenterHorz);
  EXPECT_GT(Memo->Left(), 10);
  EXPECT_EQ(Snapshots(), before + 1);
  // At 0.4 of a grid step, rounding to the nearest step would give a width of 0. The result is one
  // whole step, so the object does not vanish.
  Memo->SetWidth(0.4 * Form->Workspace()->Model().GridX());
  Action("SetToGridB")->trigger();
  EXPECT_DOUBLE_EQ(Memo->Width(), Form->Workspace()->Model().GridX());
  // Every object skipped still marks the report modified.
  Picture->SetRestrictions({rfDontMove});
  Select({Memo, Picture});
  Form->SetModified(false);
  // Two objects meet the minimum for aligning, even though the picture may not move.
  Form->Commands().FormatBars().AlignClick(TkboAlignCommand::acAlignTops);
  EXPECT_TRUE(Form->Modified());
}

TEST_F(DesignerFormatTest, TheGridButtonsSetTheWorkspacesGrid) {
  Open();
  // setChecked brings the action to a known state without emitting triggered. The trigger that
  // follows flips it, so the setting ends as false.
  Action("ShowGridB")->setChecked(true);
  Action("ShowGridB")->trigger();
  EXPECT_FALSE(Form->Core().Settings().ShowGrid);
  Action("AlignToGridB")->setChecked(true);
  Action("AlignToGridB")->trigger();
  EXPECT_FALSE(Form->Core().Settings().GridAlign);
  // A second trigger flips the action back, which shows that the setting follows the button both
  // ways.
  Action("AlignToGridB")->trigger();
  EXPECT_TRUE(Form->Core().Settings().GridAlign);
}

}  // namespace
