// The watch list: its texts with and without a paused run, the check boxes,
// the evaluate dialog it asks for expressions, and its close refused.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QToolBar>
#include <deque>

#include "designer/seams/kboDialogOpeners.h"
#include "designer/seams/kboEvaluateRequest.h"
#include "designtools/watch/kboWatchForm.h"
#include "platform/kernel/kboStringList.h"
#include "script/core/zq_iinterpreter.h"
#include "tests/designer/debug/ran_script.h"
#include "tests/designer/test_designer.h"

namespace {

class WatchFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Script =
        RanScript(QStringLiteral("var S: String; B: Boolean;\nbegin\n  S := 'abc';\n  B := True;\nend."));
    Form = std::make_unique<TkboWatchForm>(&Designer);
    Form->SetScript(Script.get());
    kboSetDialogOpener(TkboDesignerDialog::ddEvaluate, [this](TkboCustomDesigner&, TObject* object) {
      auto* request = kbo::As<TkboEvaluateRequest>(object);
      EXPECT_TRUE(request && request->IsWatch);
      Offered << request->Expression;
      // An empty queue plays the user cancelling: the opener returns false and leaves the
      // request's expression alone.
      if (Answers.empty()) return false;
      request->Expression = Answers.front();
      Answers.pop_front();
      return true;
    });
  }
  void TearDown() override {
    // The registered opener captures this fixture, so it has to be withdrawn before the fixture is
    // destroyed.
    kboSetDialogOpener(TkboDesignerDialog::ddEvaluate, nullptr);
    Form.reset();
  }
  QStringList Items() const {
    QStringList items;
    for (int i = 0; i < Form->WatchLB()->count(); ++i) items << Form->WatchLB()->item(i)->text();
    return items;
  }
  void Add(const QString& expression) {
    // The answer is queued before the click because the opener takes it while the click is being
    // handled.
    Answers.push_back(expression);
    Form->AddBClick();
  }

  TestDesigner Designer;
  kbo::Owned<TzqScript> Script;
  std::unique_ptr<TkboWatchForm> Form;
  std::deque<QString> Answers;
  QStringList Offered;
};

TEST_F(WatchFormTest, NotAccessibleWithoutARun) {
  Add(QStringLiteral("S"));
  EXPECT_EQ(Items(), QStringList{QStringLiteral("S: not accessible")});
  // A script without a run is not asked either.
  Form->SetScript(nullptr);
  // The running flag alone must not be enough: with a null script the update has to cope and keep
  // the same text.
  Form->SetScriptRunning(true);
  Form->UpdateWatches();
  EXPECT_EQ(Items(), QStringList{QStringLiteral("S: not accessible")});
}

TEST_F(WatchFormTest, ValuesWhileRunningAndDisabledWatches) {
  Form->SetScriptRunning(true);
  Add(QStringLiteral("S"));
  Add(QStringLiteral("B"));
  Add(QStringLiteral("S +"));
  const QStringList items = Items();
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0], "S: 'abc'");
  EXPECT_EQ(items[1], "B: True");
  // For the incomplete expression only the frame of the text is checked. The prefix takes 6
  // characters and the closing quote 1, so a size above 7 means that something stands between the
  // quotes.
  EXPECT_TRUE(items[2].startsWith(u"S +: '") && items[2].endsWith(u'\'') && items[2].size() > 7)
      << items[2].toStdString();
  // Unchecking disables the watch; checking it again shows its value.
  Form->WatchLB()->item(0)->setCheckState(Qt::Unchecked);
  // No UpdateWatches call comes first: the change of the check state alone must refresh the text.
  EXPECT_EQ(Form->WatchLB()->item(0)->text(), "S: disabled");
  EXPECT_FALSE(TkboCustomWatchWindow::WatchEnabled(Form->Watches(), 0));
  Form->UpdateWatches();
  EXPECT_EQ(Form->WatchLB()->item(0)->text(), "S: disabled");
  EXPECT_EQ(Form->WatchLB()->item(0)->checkState(), Qt::Unchecked);
  Form->WatchLB()->item(0)->setCheckState(Qt::Checked);
  EXPECT_EQ(Form->WatchLB()->item(0)->text(), "S: 'abc'");
}

TEST_F(WatchFormTest, EditAndDeleteTheSelectedWatch) {
  Add(QStringLiteral("S"));
  Add(QStringLiteral("B"));
  // Nothing selected: nothing asked, nothing changed.
  Form->WatchLB()->setCurrentRow(-1);
  Form->EditBClick();
  Form->DeleteBClick();
  EXPECT_EQ(Form->Watches().Count(), 2);
  // The two empty texts come from the two Add calls. An edit without a selected row would have
  // appended a third.
  EXPECT_EQ(Offered, (QStringList{QString(), QString()}));
  Form->WatchLB()->setCurrentRow(1);
  Answers.push_back(QStringLiteral("S + 'x'"));
  Form->EditBClick();
  EXPECT_EQ(Offered.last(), "B");
  EXPECT_EQ(Form->Watches().ToQStringList(), (QStringList{QStringLiteral("S"), QStringLiteral("S + 'x'")}));
  // A cancelled edit keeps the watch.
  Form->WatchLB()->setCurrentRow(0);
  // The queue is empty again, since the edit before took its only answer, so this request is
  // cancelled.
  Form->EditBClick();
  EXPECT_EQ(Form->Watches().Get(0), "S");
  // Row 0 is not selected again, so this also relies on the cancelled edit leaving it current.
  Form->DeleteBClick();
  EXPECT_EQ(Form->Watches().ToQStringList(), QStringList{QStringLiteral("S + 'x'")});
  EXPECT_EQ(Items(), QStringList{QStringLiteral("S + 'x': not accessible")});
}

TEST_F(WatchFormTest, TheTitleBarCannotCloseIt) {
  Form->show();
  EXPECT_FALSE(Form->features().testFlag(QDockWidget::DockWidgetClosable));
  // Without the closable feature the title bar has no close button, but close() can still be
  // called from code; false means that the form ignored the close event.
  EXPECT_FALSE(Form->close());
  EXPECT_FALSE(Form->isHidden());
  EXPECT_EQ(Form->windowTitle(), "Watches");
}

}  // namespace
