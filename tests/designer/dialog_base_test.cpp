/*
 * Checks the common set-up of designer dialogs on a small dialog. A table of captions names child
 * controls and resource keys; the set-up finds each control by its object name, gives it the text,
 * applies the application's layout direction and sends F1 to a help hook. The layout direction and
 * the hook are global, so the tests that change them restore them through a scope guard.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>
#include "tests/designer/synthetic_input.h"

#include "designer/dialogs/kboDialogBase.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/ui/kboDialogs.h"

namespace {

// A small dialog: a label inside a group box.
struct SmallDialog : QDialog {
  SmallDialog() {
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("GroupGB"));
    auto* label = new QLabel(group);
    label->setObjectName(QStringLiteral("NameL"));
    (new QVBoxLayout(group))->addWidget(label);
    (new QVBoxLayout(this))->addWidget(group);
  }
  QGroupBox* Group() { return findChild<QGroupBox*>(QStringLiteral("GroupGB")); }
  QLabel* Label() { return findChild<QLabel*>(QStringLiteral("NameL")); }
};

// An empty name means the dialog itself, whose title is set. The third field sends the text to the
// tool tip, so NameL takes two rows: its text from key 2603 and its tool tip from key 1.
constexpr TkboCaption Table[] = {
    {"", "4800"},
    {"GroupGB", "2602"},
    {"NameL", "2603"},
    {"NameL", "1", true},
};

TEST(DialogBaseTest, CaptionTableSetsResourceTexts) {
  SmallDialog dialog;
  // The returned list names the controls that were not found, so empty means that every row
  // matched.
  EXPECT_TRUE(kboSetupDialog(dialog, Table).isEmpty());
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Lines"));
  EXPECT_EQ(dialog.Group()->title(), QStringLiteral("Sales:"));
  EXPECT_EQ(dialog.Label()->text(), QStringLiteral("Support:"));
  EXPECT_EQ(dialog.Label()->toolTip(), QStringLiteral("OK"));
}

TEST(DialogBaseTest, MissingControlsAndKeysAreReported) {
  SmallDialog dialog;
  constexpr TkboCaption table[] = {{"NoSuchB", "1"}, {"NameL", "noSuchKey"}};
  EXPECT_EQ(kboApplyCaptions(dialog, table), QStringList({QStringLiteral("NoSuchB")}));
  EXPECT_EQ(dialog.Label()->text(), QStringLiteral("noSuchKey"));  // an unknown key shows itself
}

TEST(DialogBaseTest, RightToLeftInterfaceMirrorsTheDialog) {
  QApplication::setLayoutDirection(Qt::RightToLeft);
  const auto restore = kbo::ScopeGuard([] { QApplication::setLayoutDirection(Qt::LeftToRight); });
  SmallDialog dialog;
  kboSetupDialog(dialog, Table);
  EXPECT_EQ(dialog.layoutDirection(), Qt::RightToLeft);
  EXPECT_EQ(dialog.Label()->layoutDirection(), Qt::RightToLeft);
}

TEST(DialogBaseTest, F1AnywhereCallsTheHelpHook) {
  QList<QObject*> asked;
  const auto saved = kboHelpHook;
  kboHelpHook = [&](QObject* sender) { asked << sender; };
  const auto restore = kbo::ScopeGuard([&] { kboHelpHook = saved; });
  SmallDialog dialog;
  kboSetupDialog(dialog, Table);
  synthetic_input::KeyClick(dialog.Label(), Qt::Key_F1);
  synthetic_input::KeyClick(&dialog, Qt::Key_F1);
  synthetic_input::KeyClick(dialog.Label(), Qt::Key_F2);
  // Both F1 presses, on the label and on the dialog, report the dialog as sender; F2 reports
  // nothing.
  EXPECT_EQ(asked, QList<QObject*>({&dialog, &dialog}));
}

TEST(DialogBaseTest, ModalRunGoesThroughTheDialogService) {
  TestDialogService dialogs;
  dialogs.OnShowModal = [](QDialog&) { return int(mrOk); };
  SmallDialog dialog;
  EXPECT_EQ(kboShowDialog(dialog), mrOk);
}

}  // namespace
