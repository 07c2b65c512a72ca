/*
 * Checks that starting and ending the editors is counted and that the last end empties the
 * registries, which are global function pointers and the set of available dialogs. The test
 * expects one start to be in force when it begins, and it leaves one in force.
 */
#include <gtest/gtest.h>

#include "designer/seams/kboDialogOpeners.h"
#include "editors/kboEditorsInit.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/bases/kboCustomEngine.h"
#include "model/bases/kboCustomPreviewForm.h"
#include "model/bases/kboInheritErrorDialog.h"

namespace {

// A designer factory that creates nothing; it serves as a value other than null for
// kboDesignerClass.
TkboCustomDesigner* NoDesigner(QWidget*, TkboReport*, bool) { return nullptr; }

// One InitEditors starts every layer beneath it; starting twice and ending
// twice leaves every registry as it was, and the last end clears them all.
TEST(EditorsStartupTest, InitEditorsStartsEverythingBelowAndCounts) {
  for (const auto dialog :
       {TkboDesignerDialog::ddAbout, TkboDesignerDialog::ddFrame, TkboDesignerDialog::ddFill,
        TkboDesignerDialog::ddFont, TkboDesignerDialog::ddHighlight, TkboDesignerDialog::ddMemo,
        TkboDesignerDialog::ddDisplayFormat, TkboDesignerDialog::ddSysMemo, TkboDesignerDialog::ddPageOptions,
        TkboDesignerDialog::ddReportOptions, TkboDesignerDialog::ddReportData,
        TkboDesignerDialog::ddConnections, TkboDesignerDialog::ddDesignerOptions,
        TkboDesignerDialog::ddHyperlink})
    EXPECT_TRUE(kboDialogAvailable(dialog)) << int(dialog);
  EXPECT_NE(kboEngineClass, nullptr);
  EXPECT_NE(kboInheritErrorDialogClass, nullptr);
  EXPECT_NE(kboPreviewFormClass, nullptr);

  // With the start already in force the count goes 1, 2, 3 and back to 1, so everything must still
  // be registered.
  kbo::InitEditors();
  kbo::InitEditors();
  kbo::DoneEditors();
  kbo::DoneEditors();
  EXPECT_TRUE(kboDialogAvailable(TkboDesignerDialog::ddAbout));
  EXPECT_NE(kboEngineClass, nullptr);

  // Set just before the last end, so that the null found afterwards shows the end cleared it.
  kboDesignerClass = NoDesigner;
  kbo::DoneEditors();
  EXPECT_FALSE(kboDialogAvailable(TkboDesignerDialog::ddAbout));
  EXPECT_FALSE(kboDialogAvailable(TkboDesignerDialog::ddHighlight));
  EXPECT_FALSE(kboDialogAvailable(TkboDesignerDialog::ddSysMemo));
  EXPECT_EQ(kboDesignerClass, nullptr);
  EXPECT_EQ(kboInheritErrorDialogClass, nullptr);
  EXPECT_EQ(kboEngineClass, nullptr);
  EXPECT_EQ(kboPreviewFormClass, nullptr);
  // Starts again for the tests that run later in the same process.
  kbo::InitEditors();
  EXPECT_TRUE(kboDialogAvailable(TkboDesignerDialog::ddAbout));
}

}  // namespace
