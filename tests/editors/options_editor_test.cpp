// The designer options dialog on a real designer window: what it shows and
// writes, the grids it leaves alone, the fields that keep it open, and
// "Restore defaults".
#include <gtest/gtest.h>

#include <QPointer>
#include <QTemporaryDir>

#include "designer/core/kboDesignerCore.h"
#include "designer/seams/kboDesignerServices.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboDisplayCommands.h"
#include "designer/workspace/kboDesignerWorkspace.h"
#include "editors/options/kboOptionsEditor.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "platform/ui/kboDialogs.h"
#include "preview/dialogs/kboPreviewPageSettings.h"
#include "tests/settings_file.h"

namespace {

class OptionsEditor : public ::testing::Test {
 protected:
  OptionsEditor() {
    Report = kbo::Create<TkboReport>(nullptr);
    Report->SetIniFile(kbotest::OwnSettingsName(Dir));
    kbo::Create<TkboReportPage>(Report)->SetName(QStringLiteral("Page1"));
    Form = static_cast<TkboDesignerForm*>(kboDesignerClass(nullptr, Report, false));
    Report->SetDesigner(Form);
    Form->show();
  }
  ~OptionsEditor() override {
    delete Form.data();
    TObject::Free(Report);
  }
  TkboWorkspaceModel& Model() { return Form->Workspace()->Model(); }

  QTemporaryDir Dir;
  TkboReport* Report;
  QPointer<TkboDesignerForm> Form;
  TestDialogService Dialogs;
};

TEST_F(OptionsEditor, ShowsAndWritesTheDesignersSettings) {
  Form->Commands().Display().SetUnits(duInches);
  Form->Core().SetCmGridSize(0.25);
  {
    TkboOptionsEditor dialog(*Form, *kboDesignerServices(Form));
    dialog.FormShow();
    EXPECT_TRUE(dialog.InchesRB->isChecked());
    EXPECT_EQ(dialog.CME->text(), QStringLiteral("0.25"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Designer Options"));
    dialog.PixelsRB->setChecked(true);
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
  EXPECT_DOUBLE_EQ(Form->Core().Settings().Grid1, 0.5);
  EXPECT_DOUBLE_EQ(Form->Core().Settings().Grid4, 8);
  EXPECT_FALSE(Form->Core().Settings().ShowGrid);
  EXPECT_EQ(Model().BandsGap, 7);
  EXPECT_FALSE(Model().ShowBandCaptions());
  EXPECT_EQ(Form->Core().Settings().ScriptFontSize, 14);
  EXPECT_EQ(Form->MemoFontSize(), 12);
  EXPECT_FALSE(Form->UseObjectFont());
  EXPECT_TRUE(Form->Core().Settings().EditAfterInsert);
}

// Character units check no button and stay; a dialog or character grid
// leaves the units and their grid sizes alone; bad numbers and Cancel
// write nothing.
TEST_F(OptionsEditor, WhatStaysAsItWas) {
  Form->Commands().Display().SetUnits(duChars);
  {
    TkboOptionsEditor dialog(*Form, *kboDesignerServices(Form));
    dialog.FormShow();
    EXPECT_FALSE(dialog.CMRB->isChecked() || dialog.InchesRB->isChecked() || dialog.PixelsRB->isChecked());
    EXPECT_FALSE(dialog.CMRB->isEnabled()) << "the character grid is in use";
    dialog.DialogFormE->setText(QStringLiteral("6"));
    dialog.OkB->click();
  }
  EXPECT_EQ(Form->Core().Units(), duChars);
  EXPECT_DOUBLE_EQ(Form->Core().Settings().Grid4, 6);

  Form->Commands().Display().SetUnits(duCM);
  const double grid = Form->Core().Settings().Grid1;
  for (const char* bad : {"abc", "0", "-1", ""}) {
    SCOPED_TRACE(bad);
    TkboOptionsEditor dialog(*Form, *kboDesignerServices(Form));
    dialog.FormShow();
    dialog.show();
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
  dialog.GapE->setText(QStringLiteral("3"));
  dialog.CancelB->click();
  EXPECT_EQ(Form->Core().Units(), duCM);
}

// The designer's defaults stay in the designer, not the values the dialog
// showed when it opened.
TEST_F(OptionsEditor, RestoreDefaultsLeavesTheDefaults) {
  Form->Core().SetCmGridSize(0.5);
  Form->Commands().Display().SetUnits(duInches);
  Model().BandsGap = 9;
  TkboOptionsEditor dialog(*Form, *kboDesignerServices(Form));
  dialog.FormShow();
  dialog.RestoreDefaultsBClick();
  EXPECT_EQ(dialog.result(), mrOk);
  EXPECT_DOUBLE_EQ(Form->Core().Settings().Grid1, 0.1);
  EXPECT_EQ(Form->Core().Units(), duCM);
  EXPECT_EQ(Model().BandsGap, 4);
}

}  // namespace
