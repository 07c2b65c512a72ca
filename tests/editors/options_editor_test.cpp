// The designer options dialog on a real designer window: what it shows and
// writes, the grids it leaves alone, the fields that keep it open, and
// "Restore defaults".
#include <gtest/gtest.h>

#include <QPointer>
#include <QTemporaryDir>

#include "designer/core/kboDesignerCore.h"
#include "designer/core/kboDesignerSettings.h"
#include "designer/core/kboDesignerUnits.h"
#include "designer/seams/kboDesignerServices.h"
#include "designer/seams/kboToolWindows.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboDisplayCommands.h"
#include "designer/workspace/kboDesignerWorkspace.h"
#include "designer/workspace/kboReportWorkspace.h"
#include "editors/options/kboOptionsEditor.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "platform/ui/kboDialogs.h"
#include "preview/dialogs/kboPreviewPageSettings.h"
#include "tests/settings_file.h"

namespace {

// Builds a designer window on a one-page report and drives the options dialog against it without a
// modal loop. The tests create the dialog as a local, call FormShow to fill its fields from the
// designer, edit the widgets and click a button, so result() and BadField() tell at once whether
// the input was taken. What was written is then read back from the core's settings, from the
// workspace model and from the views. The settings file lies with the fixture's temporary folder,
// so a designer created later on the same report finds the same values.
class OptionsEditor : public ::testing::Test {
 protected:
  // The settings name is set on the report before the designer is created on it, so that the
  // designer works with this test's own settings.
  OptionsEditor() {
    Report = kbo::Create<TkboReport>(nullptr);
    Report->SetIniFile(kbotest::OwnSettingsName(Dir));
    kbo::Create<TkboReportPage>(Report)->SetName(QStringLiteral("Page1"));
    Form = static_cast<TkboDesignerForm*>(kboDesignerClass(nullptr, Report, false));
    Report->SetDesigner(Form);
    Form->show();
  }
  // The designer goes before the report it works on. Form is a QPointer, so it is null if the
  // window is already gone, and deleting null does nothing.
  ~OptionsEditor() override {
    delete Form.data();
    TObject::Free(Report);
  }
  // Asks the current Form on each call, so the result is right even after a test has replaced the
  // designer.
  TkboWorkspaceModel& Model() { return Form->Workspace()->Model(); }

  // Members are destroyed after the destructor's body, so the folder still exists while the
  // designer is being deleted.
  QTemporaryDir Dir;
  TkboReport* Report;
  QPointer<TkboDesignerForm> Form;
  // Constructed before the constructor's body runs, so it is in place when the designer is
  // created.
  TestDialogService Dialogs;
};

TEST_F(OptionsEditor, ShowsAndWritesTheDesignersSettings) {
  // Inches and 0.25 differ from the defaults, centimeters and 0.1, so the dialog passes only if it
  // shows what the core holds.
  Form->Core().SetUnits(duInches);
  Form->Core().SetCmGridSize(0.25);
  {
    TkboOptionsEditor dialog(*Form, *kboDesignerServices(Form));
    dialog.FormShow();
    EXPECT_TRUE(dialog.InchesRB->isChecked());
    EXPECT_EQ(dialog.CME->text(), QStringLiteral("0.25"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Designer Options"));
    // The units beside the grid sizes and the band gap: both pixel grids
    // and the gap are screen pixels.
    const QStringList units{dialog.Label13->text(), dialog.Label14->text(), dialog.Label15->text(),
                            dialog.Label16->text(), dialog.Label17->text()};
    EXPECT_EQ(units, QStringList({"cm", "in", "px", "px", "px"}));
    dialog.PixelsRB->setChecked(true);
    // A decimal comma is read like a point: "0,5" arrives as 0.5 in Grid1.
    dialog.CME->setText(QStringLiteral("0,5"));
    dialog.DialogFormE->setText(QStringLiteral("8"));
    dialog.ShowGridCB->setChecked(false);
    dialog.GapE->setText(QStringLiteral("7"));
    dialog.BandsCaptionsCB->setChecked(false);
    dialog.CodeWindowSizeCB->setEditText(QStringLiteral("14"));
    dialog.MemoEditorSizeCB->setEditText(QStringLiteral("12"));
    dialog.ObjectFontCB->setChecked(false);
    dialog.EditAfterInsCB->setChecked(true);
    dialog.OkB->click();
    EXPECT_EQ(dialog.result(), mrOk);
  }
  EXPECT_EQ(Form->Core().Units(), duPixels);
  // Grid1 comes from CME and Grid4 from DialogFormE; the centimeter step is stored although the
  // units chosen are pixels.
  EXPECT_DOUBLE_EQ(Form->Core().Settings().Grid1, 0.5);
  EXPECT_DOUBLE_EQ(Form->Core().Settings().Grid4, 8);
  EXPECT_FALSE(Form->Core().Settings().ShowGrid);
  EXPECT_EQ(Model().BandsGap(), 7);
  EXPECT_FALSE(Model().ShowBandCaptions());
  EXPECT_EQ(Form->Core().Settings().ScriptFontSize, 14);
  EXPECT_EQ(Form->MemoFontSize(), 12);
  EXPECT_FALSE(Form->UseObjectFont());
  EXPECT_TRUE(Form->Core().Settings().EditAfterInsert);
}

// Each setting has one owner, the core: what the dialog writes is what the
// workspace, the grid buttons, the View menu, the code editor, the tool
// windows and the memo editor's font show, both ways round.
TEST_F(OptionsEditor, EverySettingShowsTheSameInTheCoreAndEveryView) {
  const auto action = [this](const char* name) { return Form->findChild<QAction*>(QLatin1String(name)); };
  // findChild returns null for a name it doesn't find, and the checks below dereference both
  // actions.
  ASSERT_TRUE(action("ShowGridB") && action("AlignToGridB"));
  // The two passes write opposite values, so a view stuck at one of them fails: the gap is 9 in
  // the first pass and 4 in the second.
  for (const bool flip : {true, false}) {
    SCOPED_TRACE(flip);
    {
      TkboOptionsEditor dialog(*Form, *kboDesignerServices(Form));
      dialog.FormShow();
      (flip ? dialog.InchesRB : dialog.CMRB)->setChecked(true);
      dialog.CME->setText(flip ? QStringLiteral("0.2") : QStringLiteral("0.1"));
      dialog.InchesE->setText(flip ? QStringLiteral("0.25") : QStringLiteral("0.1"));
      dialog.ShowGridCB->setChecked(!flip);
      dialog.AlignGridCB->setChecked(!flip);
      dialog.LCDCB->setChecked(flip);
      dialog.FreeBandsCB->setChecked(flip);
      dialog.GapE->setText(flip ? QStringLiteral("9") : QStringLiteral("4"));
      dialog.BandsCaptionsCB->setChecked(!flip);
      dialog.DropFieldsCB->setChecked(!flip);
      dialog.EditAfterInsCB->setChecked(flip);
      dialog.StartupCB->setChecked(!flip);
      dialog.CodeWindowFontCB->setEditText(flip ? QStringLiteral("DejaVu Sans Mono")
                                                : QStringLiteral("Courier New"));
      dialog.CodeWindowSizeCB->setEditText(flip ? QStringLiteral("13") : QStringLiteral("10"));
      dialog.MemoEditorFontCB->setEditText(flip ? QStringLiteral("DejaVu Sans") : QStringLiteral("Arial"));
      dialog.MemoEditorSizeCB->setEditText(flip ? QStringLiteral("15") : QStringLiteral("10"));
      dialog.ObjectFontCB->setChecked(!flip);
      dialog.OkB->click();
      ASSERT_EQ(dialog.result(), mrOk);
    }
    // This has to follow the core rather than hold a copy, since it is read again after the tool
    // bar button has changed the grid.
    const TkboDesignerSettings& s = Form->Core().Settings();
    EXPECT_EQ(Form->Core().Units(), flip ? duInches : duCM);
    EXPECT_DOUBLE_EQ(s.Grid2, flip ? 0.25 : 0.1);
    // The model's steps are compared with the grid the core derives for the current units, so no
    // converted pixel values are spelled out here.
    const TkboUnitGrid grid = Form->Core().UnitGrid();
    EXPECT_EQ(std::pair(Model().GridX(), Model().GridY()), std::pair(grid.X, grid.Y));
    EXPECT_EQ(Model().GridType(), grid.GridType);
    EXPECT_EQ(std::tuple(s.ShowGrid, Model().ShowGrid(), action("ShowGridB")->isChecked()),
              std::tuple(!flip, !flip, !flip));
    EXPECT_EQ(std::tuple(s.GridAlign, Model().GridAlign(), action("AlignToGridB")->isChecked()),
              std::tuple(!flip, !flip, !flip));
    EXPECT_EQ(std::pair(s.GridLCD, Model().GridLCD()), std::pair(flip, flip));
    EXPECT_EQ(std::pair(s.FreeBands, Model().FreeBands()), std::pair(flip, flip));
    EXPECT_EQ(std::pair(s.BandsGap, Model().BandsGap()), std::pair(flip ? 9 : 4, flip ? 9 : 4));
    EXPECT_EQ(std::pair(s.ShowBandCaptions, Model().ShowBandCaptions()), std::pair(!flip, !flip));
    // DropFields is read through the report workspace's model, hence the cast; it is unchecked and
    // relies on the workspace being a TDesignerWorkspace.
    auto& report = static_cast<TDesignerWorkspace*>(Form->Workspace())->Model();
    EXPECT_EQ(std::pair(s.DropFields, report.DropFields()), std::pair(!flip, !flip));
    EXPECT_EQ(std::pair(s.EditAfterInsert, s.ShowStartup), std::pair(flip, !flip));
    EXPECT_EQ(
        std::pair(s.ScriptFontName, s.ScriptFontSize),
        std::pair(flip ? QStringLiteral("DejaVu Sans Mono") : QStringLiteral("Courier New"), flip ? 13 : 10));
    // The code editor's font is compared only if the designer has a code window.
    if (TkboCustomSyntaxMemo* code = Form->CodeWindow()) {
      EXPECT_EQ(std::pair(code->font().family(), code->font().pointSize()),
                std::pair(s.ScriptFontName, s.ScriptFontSize));
    }
    // The memo editor reads the font through the abstract designer.
    const TkboCustomDesigner& designer = *Form;
    EXPECT_EQ(std::tuple(designer.MemoFontName(), designer.MemoFontSize(), designer.UseObjectFont()),
              std::tuple(s.MemoFontName, s.MemoFontSize, s.UseObjectFont));
    EXPECT_EQ(
        std::tuple(s.MemoFontName, s.MemoFontSize, s.UseObjectFont),
        std::tuple(flip ? QStringLiteral("DejaVu Sans") : QStringLiteral("Arial"), flip ? 15 : 10, !flip));
    // And the other way: a tool bar button changes the core, which the
    // dialog then shows.
    action("ShowGridB")->trigger();
    // The dialog left the grid at !flip, so one trigger turns it to flip: in the first pass the
    // dialog hides the grid and the button shows it.
    EXPECT_EQ(std::pair(s.ShowGrid, Model().ShowGrid()), std::pair(flip, flip));
    TkboOptionsEditor dialog(*Form, *kboDesignerServices(Form));
    dialog.FormShow();
    EXPECT_EQ(dialog.ShowGridCB->isChecked(), flip);
    // Puts the grid back to !flip. Without this the first pass would end with the grid shown,
    // which is just what the second pass writes, and that pass would prove nothing.
    action("ShowGridB")->trigger();
  }
}

// Character units check no button and stay; a dialog or character grid
// leaves the units and their grid sizes alone; bad numbers and Cancel
// write nothing.
TEST_F(OptionsEditor, WhatStaysAsItWas) {
  // With character units none of the three unit buttons applies, so OK must not take an unchecked
  // group as a choice of unit.
  Form->Core().SetUnits(duChars);
  {
    TkboOptionsEditor dialog(*Form, *kboDesignerServices(Form));
    dialog.FormShow();
    EXPECT_FALSE(dialog.CMRB->isChecked() || dialog.InchesRB->isChecked() || dialog.PixelsRB->isChecked());
    EXPECT_FALSE(dialog.CMRB->isEnabled()) << "the character grid is in use";
    // The dialog form grid can still be changed here, which shows that OK did write while the
    // units stayed.
    dialog.DialogFormE->setText(QStringLiteral("6"));
    dialog.OkB->click();
  }
  EXPECT_EQ(Form->Core().Units(), duChars);
  EXPECT_DOUBLE_EQ(Form->Core().Settings().Grid4, 6);

  Form->Core().SetUnits(duCM);
  // The step to compare with after each refused OK.
  const double grid = Form->Core().Settings().Grid1;
  for (const char* bad : {"abc", "0", "-1", ""}) {
    SCOPED_TRACE(bad);
    TkboOptionsEditor dialog(*Form, *kboDesignerServices(Form));
    dialog.FormShow();
    // isVisible() is false for a dialog never shown, so it must be shown for the check that a
    // refused OK keeps it open.
    dialog.show();
    // A valid change beside the bad field. The units staying in centimeters shows that the fields
    // are checked before anything is written.
    dialog.InchesRB->setChecked(true);
    dialog.CME->setText(QString::fromLatin1(bad));
    dialog.OkB->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.BadField(), dialog.CME);
    EXPECT_EQ(Form->Core().Units(), duCM);
    EXPECT_DOUBLE_EQ(Form->Core().Settings().Grid1, grid);
  }
  TkboOptionsEditor dialog(*Form, *kboDesignerServices(Form));
  dialog.FormShow();
  dialog.InchesRB->setChecked(true);
  dialog.GapE->setText(QStringLiteral("2.5"));
  dialog.OkB->click();
  EXPECT_EQ(dialog.BadField(), dialog.GapE) << "the gap is a whole number";
  // The gap is made valid first, so it is Cancel alone, not a refused field, that keeps the inches
  // from being written.
  dialog.GapE->setText(QStringLiteral("3"));
  dialog.CancelB->click();
  EXPECT_EQ(Form->Core().Units(), duCM);
}

// A grid step takes the range of its unit, the same that the settings file
// keeps: one outside it is refused with a message naming the range, one at
// its edge comes back at the next start.
TEST_F(OptionsEditor, GridStepsKeepTheRangeOfTheirUnitThroughTheNextStart) {
  Form->Core().SetUnits(duCM);
  // Field is a pointer to a member of the generated Ui class, so a row can name a widget before a
  // dialog exists; dialog.*c.Field then picks it from the dialog at hand.
  const struct {
    QLineEdit* Ui::kboOptionsEditor::*Field;
    const char* Text;
    const char* Message;
  } refused[] = {
      {&Ui::kboOptionsEditor::CME, "200", "The grid size in centimeters must be a number from 0.01 to 100."},
      {&Ui::kboOptionsEditor::CME, "0.001",
       "The grid size in centimeters must be a number from 0.01 to 100."},
      {&Ui::kboOptionsEditor::InchesE, "41", "The grid size in inches must be a number from 0.01 to 40."},
      {&Ui::kboOptionsEditor::PixelsE, "1e-6", "The grid size in pixels must be a number from 0.1 to 4000."},
      {&Ui::kboOptionsEditor::DialogFormE, "0.5",
       "The grid size of dialog forms must be a number from 1 to 1000."},
      {&Ui::kboOptionsEditor::GapE, "2.5", "The gap between bands must be a whole number from 0 to 10000."},
  };
  // A new dialog for each row, so that the text refused in one row isn't still there in the next.
  for (const auto& c : refused) {
    SCOPED_TRACE(c.Text);
    TkboOptionsEditor dialog(*Form, *kboDesignerServices(Form));
    dialog.FormShow();
    dialog.show();
    (dialog.*c.Field)->setText(QString::fromLatin1(c.Text));
    // The service collects messages across dialogs; cleared here, it must hold exactly one after
    // OK.
    Dialogs.Messages.clear();
    dialog.OkB->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.BadField(), dialog.*c.Field);
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Text, QLatin1String(c.Message));
  }
  {
    TkboOptionsEditor dialog(*Form, *kboDesignerServices(Form));
    dialog.FormShow();
    // Edges of the ranges, which are inclusive: the top one for centimeters and dialog forms, the
    // bottom one for inches and pixels.
    dialog.CME->setText(QStringLiteral("100"));
    dialog.InchesE->setText(QStringLiteral("0.01"));
    dialog.PixelsE->setText(QStringLiteral("0,1"));
    dialog.DialogFormE->setText(QStringLiteral("1000"));
    Dialogs.Messages.clear();
    dialog.OkB->click();
    ASSERT_EQ(dialog.result(), mrOk);
    EXPECT_TRUE(Dialogs.Messages.empty());
  }
  // Closing comes before deleting, as when the user ends the designer, and has to succeed for the
  // restart to mean anything.
  ASSERT_TRUE(Form->close());
  // Deleting clears the QPointer; it then takes the second designer, which the destructor deletes
  // in turn.
  delete Form.data();
  Form = static_cast<TkboDesignerForm*>(kboDesignerClass(nullptr, Report, false));
  Report->SetDesigner(Form);
  Form->show();
  const TkboDesignerSettings& s = Form->Core().Settings();
  // The tuple compares doubles with ==, so the steps have to come back exactly, without tolerance.
  EXPECT_EQ(std::tuple(s.Grid1, s.Grid2, s.Grid3, s.Grid4), std::tuple(100.0, 0.01, 0.1, 1000.0));
}

// The designer's defaults stay in the designer, not the values the dialog
// showed when it opened.
TEST_F(OptionsEditor, RestoreDefaultsLeavesTheDefaults) {
  // All three values are moved off their defaults before the dialog opens. If restoring ended by
  // writing the fields as shown, 0.5, inches and 9 would come back.
  Form->Core().SetCmGridSize(0.5);
  Form->Core().SetUnits(duInches);
  Form->Core().SetBandsGap(9);
  TkboOptionsEditor dialog(*Form, *kboDesignerServices(Form));
  dialog.FormShow();
  // Calls the button's handler directly. It also closes the dialog with mrOk, so no click on OK
  // follows.
  dialog.RestoreDefaultsBClick();
  EXPECT_EQ(dialog.result(), mrOk);
  EXPECT_DOUBLE_EQ(Form->Core().Settings().Grid1, 0.1);
  EXPECT_EQ(Form->Core().Units(), duCM);
  EXPECT_EQ(Model().BandsGap(), 4);
}

}  // namespace
