#include <gtest/gtest.h>

#include "designer/kboDesignerInit.h"
#include "designer/seams/kboDesignerServices.h"
#include "designer/seams/kboDialogOpeners.h"
#include "designer/seams/kboToolWindows.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/bases/kboCustomEngine.h"
#include "tests/designer/test_designer.h"

namespace {

TEST(DesignerSeamsTest, DialogWithoutOpenerIsNotAvailable) {
  TestDesigner designer;
  EXPECT_FALSE(kboDialogAvailable(TkboDesignerDialog::ddStyles));
  EXPECT_FALSE(kboOpenDialog(TkboDesignerDialog::ddStyles, designer));
}

// A designer that installed no services: the editors keep their fallbacks.
TEST(DesignerSeamsTest, ADesignerWithoutServicesAnswersNull) {
  TestDesigner designer;
  EXPECT_EQ(kboDesignerServices(&designer), nullptr);
  EXPECT_EQ(kboDesignerServices(nullptr), nullptr);
}

TEST(DesignerSeamsTest, OpenerGetsTheDesignerAndObject) {
  TestDesigner designer;
  QList<TObject*> opened;
  kboSetDialogOpener(TkboDesignerDialog::ddFrame, [&](TkboCustomDesigner& d, TObject* object) {
    EXPECT_EQ(&d, &designer);
    opened << object;
    return true;
  });
  EXPECT_TRUE(kboDialogAvailable(TkboDesignerDialog::ddFrame));
  EXPECT_TRUE(kboOpenDialog(TkboDesignerDialog::ddFrame, designer, designer.ReportPage()));
  EXPECT_EQ(opened, QList<TObject*>({designer.ReportPage()}));
  kboSetDialogOpener(TkboDesignerDialog::ddFrame, nullptr);
  EXPECT_FALSE(kboDialogAvailable(TkboDesignerDialog::ddFrame));
}

TkboCustomDesigner* NoDesigner(QWidget*, TkboReport*, bool) { return nullptr; }

// Start-up is counted: only the last shut-down clears what the layers above
// installed, and the layers below run as long as the designer does.
TEST(DesignerSeamsTest, StartUpIsCountedAndTheLastShutDownClearsTheSeams) {
  kbo::InitDesigner();
  kbo::InitDesigner();
  kboDesignerClass = NoDesigner;
  kboSetDialogOpener(TkboDesignerDialog::ddFont, [](TkboCustomDesigner&, TObject*) { return true; });
  kbo::DoneDesigner();
  kbo::DoneDesigner();
  EXPECT_EQ(kboDesignerClass, NoDesigner);  // the test program's own start still holds
  EXPECT_TRUE(kboDialogAvailable(TkboDesignerDialog::ddFont));
  EXPECT_NE(kboEngineClass, nullptr);

  kbo::DoneDesigner();  // the program's own, the last
  EXPECT_EQ(kboDesignerClass, nullptr);
  EXPECT_FALSE(kboDialogAvailable(TkboDesignerDialog::ddFont));
  EXPECT_EQ(kboToolFactories().Inspector, nullptr);
  EXPECT_EQ(kboEngineClass, nullptr);
  kbo::InitDesigner();
  EXPECT_NE(kboEngineClass, nullptr);
}

TEST(DesignerSeamsTest, TestDesignerRecordsChanges) {
  TestDesigner designer;
  EXPECT_EQ(designer.SelectedObjects(), QList<TkboComponent*>({designer.ReportPage()}));
  EXPECT_EQ(designer.Objects().size(), 2);  // the report and the page of an empty page
  designer.SetModified(true);
  designer.Lock();
  EXPECT_TRUE(designer.Report()->Modified());
  EXPECT_TRUE(designer.Objects().isEmpty());
  EXPECT_EQ(designer.Calls, QStringList({QStringLiteral("SetModified(1)"), QStringLiteral("Lock")}));
}

}  // namespace
