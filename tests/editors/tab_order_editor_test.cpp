/*
 * Checks the editor that lists a dialog page's focusable controls and moves them in the page's
 * child list, with Qt's focus chain following. Moves act on the page at once, so OK has nothing
 * left to change and Cancel has to undo them. Small control classes around a QLineEdit or a QLabel
 * give the page one kind that takes the focus and one that does not. The first test calls the form
 * directly, from Load to Apply; the second goes through the opener, with the modal dialog answered
 * by the test.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include "editors/taborder/kboEditTabOrder.h"
#include "model/data/kboDialogComponent.h"
#include "model/report/kboPage.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/ui/kboDialogs.h"
#include "tests/designer/test_designer.h"
#include "tests/widget_texts.h"

namespace {

// Dialog controls around a widget: an edit takes the focus, a label not.
template <class W>
class TTestControl : public TkboDialogControl {
 public:
  // The widget is made without a parent and handed to the base class; the tests get it back
  // through Control().
  explicit TTestControl(TComponent* owner) : TkboDialogControl(owner) { InitControl(new W()); }
};
// The class name is part of the expected list texts, as in "Edit1: TTestEdit".
class TTestEdit : public TTestControl<QLineEdit> {
  KBO_CLASS(TTestEdit, TTestControl<QLineEdit>)
 public:
  using TTestControl::TTestControl;
};
class TTestLabel : public TTestControl<QLabel> {
  KBO_CLASS(TTestLabel, TTestControl<QLabel>)
 public:
  using TTestControl::TTestControl;
};

}  // namespace

// At global scope, between two blocks of the unnamed namespace. The blocks are one namespace
// within a source file, so both classes can be named here.
KBO_CLASS_INFO(TTestEdit, c) {}
KBO_CLASS_INFO(TTestLabel, c) {}

namespace {

// A dialog page holding Edit1, Label1, Edit2, Edit3 in that order.
class TabOrderTest : public ::testing::Test {
 protected:
  TabOrderTest() {
    page = kbo::Create<TkboDialogPage>(designer.Report());
    for (const char* name : {"Edit1", "Label1", "Edit2", "Edit3"}) {
      // One arm is cast to the base class because the two control types share no pointer type that
      // the conditional could find itself.
      TkboComponent* control = QByteArray(name).startsWith("Edit")
                                   ? static_cast<TkboComponent*>(kbo::Create<TTestEdit>(designer.Report()))
                                   : kbo::Create<TTestLabel>(designer.Report());
      control->SetParent(page);
      control->SetName(QLatin1String(name));
    }
    designer.SetPage(page);
    designer.SelectedObjects().clear();
  }

  QStringList Names() const {
    QStringList names;
    for (TkboComponent* child : page->Objects()) names << child->Name();
    return names;
  }
  // The edits in the order Tab goes through them from Edit1.
  QStringList FocusChain() const {
    // Follows the ring of widgets until it is back at Edit1; ten names also end it. The label is
    // left out for its focus policy, and a widget that belongs to no child of the page adds no
    // name.
    QStringList names;
    QWidget* start = As<TkboDialogControl>(page->FindObject(QStringLiteral("Edit1")))->Control();
    QWidget* widget = start;
    do {
      for (TkboComponent* child : page->Objects())
        if (As<TkboDialogControl>(child)->Control() == widget && widget->focusPolicy() != Qt::NoFocus)
          names << child->Name();
      widget = widget->nextInFocusChain();
    } while (widget != start && names.size() < 10);
    return names;
  }
  template <class T>
  static T* As(TkboComponent* c) {
    return kbo::As<T>(c);
  }

  TestDesigner designer;
  TkboDialogPage* page;
};

TEST_F(TabOrderTest, ListsWindowedControlsAndMovesThemInTheChildList) {
  TkboTabOrderEditorForm form;
  form.Load(page);
  EXPECT_EQ(ItemTexts(*form.ControlsLB),
            QStringList({QStringLiteral("Edit1: TTestEdit"), QStringLiteral("Edit2: TTestEdit"),
                         QStringLiteral("Edit3: TTestEdit")}));
  // Rows count the listed controls only: row 2 is Edit3, though it is child 3 of the page. Up
  // exchanges it with Edit2 and passes over no label.
  form.ControlsLB->setCurrentRow(2);
  form.UpBClick();
  // The selection goes with the moved control, so a further click would move the same one.
  EXPECT_EQ(form.ControlsLB->currentRow(), 1);
  // The label keeps its place between the first two children.
  EXPECT_EQ(Names(), QStringList({QStringLiteral("Edit1"), QStringLiteral("Label1"), QStringLiteral("Edit3"),
                                  QStringLiteral("Edit2")}));
  EXPECT_EQ(FocusChain(),
            QStringList({QStringLiteral("Edit1"), QStringLiteral("Edit3"), QStringLiteral("Edit2")}));

  // Nothing above the first or below the last.
  form.ControlsLB->setCurrentRow(0);
  form.UpBClick();
  form.ControlsLB->setCurrentRow(2);
  form.DownBClick();
  EXPECT_EQ(Names().join(QLatin1Char(',')), QStringLiteral("Edit1,Label1,Edit3,Edit2"));
  // Apply with OK keeps the order that the moves have already made.
  form.Apply(mrOk);
  EXPECT_EQ(Names().join(QLatin1Char(',')), QStringLiteral("Edit1,Label1,Edit3,Edit2"));
}

// Cancel puts back the child list and the focus chain alike.
TEST_F(TabOrderTest, CancelRestoresTheOrderAndTheFocusChain) {
  TestDialogService dialogs;
  dialogs.OnShowModal = [this](QDialog& dialog) {
    auto& form = dynamic_cast<TkboTabOrderEditorForm&>(dialog);
    form.ControlsLB->setCurrentRow(0);
    form.DownBClick();
    // Edit1 now stands behind Edit2. The chain is a ring read from Edit1, so Edit2, Edit1, Edit3
    // shows as Edit1, Edit3, Edit2.
    EXPECT_EQ(FocusChain(),
              QStringList({QStringLiteral("Edit1"), QStringLiteral("Edit3"), QStringLiteral("Edit2")}));
    return int(mrCancel);
  };
  // No object is passed, so the editor has to find the page through the designer.
  EXPECT_FALSE(kboOpenTabOrderEditor(designer, nullptr));
  EXPECT_EQ(Names().join(QLatin1Char(',')), QStringLiteral("Edit1,Label1,Edit2,Edit3"));
  EXPECT_EQ(FocusChain(),
            QStringList({QStringLiteral("Edit1"), QStringLiteral("Edit2"), QStringLiteral("Edit3")}));
}

}  // namespace
