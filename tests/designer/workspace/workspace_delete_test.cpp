// Deleting the selection from the workspace: restrictions, inherited
// objects, descendants, and the page and report, which never go.
#include <gtest/gtest.h>

#include "model/objects/kboMemoView.h"
#include "model/objects/kboShapeView.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "tests/designer/workspace/workspace_window.h"
#include "tests/exception_message.h"

namespace {

// Deletes selections through the workspace model and compares the band's children, the designer's
// two lists and the number of announcements afterwards. The model walks the selection in its
// order: restricted objects, the page and the report are passed over and stay selected, while an
// inherited object ends the walk with an exception. The fixture counts the model's change and
// selection callbacks.
struct DeleteFixture : ::testing::Test {
  DeleteFixture() {
    w.Model().OnModify = [this] { ++Modifications; };
    w.Model().OnSelectionChanged = [this] { ++SelectionChanges; };
  }
  // Passes on the pointer without following it, so it can be asked about objects that are already
  // deleted.
  bool Listed(TkboComponent* c) {
    return w.Designer.Objects().contains(c) || w.Designer.SelectedObjects().contains(c);
  }
  WorkspaceWindow w;
  int Modifications = 0, SelectionChanges = 0;
};

TEST_F(DeleteFixture, InheritedObjectStopsTheWalkAfterAnnouncingWhatWentBefore) {
  w.Shape->SetInheritedFlag(true);
  TkboShapeView* after = kbo::Create<TkboShapeView>(w.Band);
  // Brings the new shape into the designer's lists before it is selected.
  w.Designer.UpdateObjects();
  w.Select({w.Memo, w.Shape, after});
  // The memo goes first, then Shape1 throws, so the shape after it is never reached and stays
  // selected.
  EXPECT_EQ(MessageOf<Exception>([&] { w.Model().DeleteObjects(); }),
            QStringLiteral("Could not delete Shape1, it was introduced in the ancestor report"));
  EXPECT_EQ(w.Band->Objects(), (QList<TkboComponent*>{w.Shape, after}));
  EXPECT_EQ(w.Designer.SelectedObjects(), (QList<TkboComponent*>{w.Shape, after}));
  EXPECT_TRUE(w.Designer.Objects().contains(after));
  // The deletion reached the undo history and the modified flag.
  EXPECT_EQ(Modifications, 1);
  EXPECT_EQ(SelectionChanges, 1);
}

// Nothing was deleted before the exception, so no change is announced, and the ordinary shape
// behind the memo stays as well.
TEST_F(DeleteFixture, InheritedObjectFirstDeletesAndAnnouncesNothing) {
  w.Memo->SetInheritedFlag(true);
  w.Select({w.Memo, w.Shape});
  EXPECT_FALSE(MessageOf<Exception>([&] { w.Model().DeleteObjects(); }).isEmpty());
  EXPECT_EQ(w.Band->Objects().size(), 2);
  EXPECT_EQ(Modifications, 0);
}

// Unlike an inherited object, a restricted one does not end the walk: the shape after it is still
// deleted.
TEST_F(DeleteFixture, ObjectsThatMayNotBeDeletedStay) {
  w.Memo->SetRestrictions(TkboRestrictions{rfDontDelete});
  w.Select({w.Memo, w.Shape});
  w.Model().DeleteObjects();
  EXPECT_EQ(w.Band->Objects(), QList<TkboComponent*>{w.Memo});
  EXPECT_EQ(w.Designer.SelectedObjects(), QList<TkboComponent*>{w.Memo});
  EXPECT_EQ(Modifications, 1);
}

TEST_F(DeleteFixture, BandGoesWithItsChildrenFromBothLists) {
  TkboComponent* memo = w.Memo;
  TkboComponent* shape = w.Shape;
  TkboComponent* band = w.Band;
  // The memo is selected along with its band and goes with it, so the walk meets an object whose
  // parent is being deleted too.
  w.Select({w.Band, w.Memo});
  w.Model().DeleteObjects();
  for (TkboComponent* c : {band, memo, shape}) EXPECT_FALSE(Listed(c));
  EXPECT_TRUE(w.Designer.ReportPage()->Objects().isEmpty());
  EXPECT_EQ(w.Designer.Objects(), (QList<TkboComponent*>{w.Designer.Report(), w.Designer.ReportPage()}));
}

TEST_F(DeleteFixture, DeletingEverythingLeavesThePageSelected) {
  w.Select({w.Memo, w.Shape});
  w.Model().DeleteObjects();
  // With none of the selected objects left, the page takes their place in the selection.
  EXPECT_EQ(w.Designer.SelectedObjects(), QList<TkboComponent*>{w.Designer.ReportPage()});
  EXPECT_EQ(Modifications, 1);
}

TEST_F(DeleteFixture, PageAndReportInTheSelectionAreNeverDeleted) {
  TkboReportPage* page = w.Designer.ReportPage();
  // The memo stands between the two to show that the walk goes on past the page.
  w.Select({page, w.Memo, w.Designer.Report()});
  w.Model().DeleteObjects();
  EXPECT_EQ(w.Designer.SelectedObjects(), (QList<TkboComponent*>{page, w.Designer.Report()}));
  EXPECT_TRUE(w.Designer.Objects().contains(page));
  EXPECT_EQ(w.Band->Objects(), QList<TkboComponent*>{w.Shape});
  EXPECT_EQ(page->Report(), w.Designer.Report());
}

TEST_F(DeleteFixture, OnlyThePageSelectedDeletesNothing) {
  w.Select({});
  w.Model().DeleteObjects();
  EXPECT_EQ(w.Band->Objects().size(), 2);
  // A call that deletes nothing must not announce a change.
  EXPECT_EQ(Modifications, 0);
}

}  // namespace
