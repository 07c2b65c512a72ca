// The inplace text editor over a text object, the keys of the workspace
// widget, and the margins panel passing the mouse on to the workspace.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QScrollArea>

#include "designer/controls/kboScrollBox.h"
#include "designer/workspace/kboInplaceMemo.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboShapeView.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "tests/designer/synthetic_input.h"
#include "tests/designer/workspace/workspace_window.h"

namespace {

using synthetic_input::KeyClick;
using synthetic_input::KeyClicks;

// Opens the inplace editor over a text object, types into it and checks what reaches the object
// when it closes. The model drives the editor: it is given an object, shows the editor over it,
// and on hiding writes a changed text back and counts one modification. Escape and Lock close it
// without writing. The later tests leave this fixture and send keys and mouse events through the
// scroll box and the margins panel, with an event filter recording what the workspace receives.
struct InplaceFixture : ::testing::Test {
  InplaceFixture() {
    w.Model().OnModify = [this] { ++Modifications; };
    Editor = w.Workspace->findChild<TInplaceMemo*>();
  }
  // The object has to be set before the call, since ShowInplaceEditor takes no argument and works
  // on InplaceObject.
  void Open(TkboComponent* obj) {
    w.Model().InplaceObject = obj;
    w.Model().ShowInplaceEditor();
  }

  WorkspaceWindow w;
  TInplaceMemo* Editor;
  int Modifications = 0;
};

TEST_F(InplaceFixture, OpensWithoutTheFinalLineBreakOnly) {
  struct Case {
    QString LineBreak, Text, Shown;
  };
  // The stored text ends with a line break that the editor must not show as an empty last line.
  // The two-character break has to go as a whole, and the break inside the third text has to stay.
  const Case cases[] = {{QStringLiteral("\r\n"), QStringLiteral("abc"), QStringLiteral("abc")},
                        {QStringLiteral("\n"), QStringLiteral("ab"), QStringLiteral("ab")},
                        {QStringLiteral("\n"), QStringLiteral("a\nb"), QStringLiteral("a\nb")}};
  for (const Case& c : cases) {
    w.Memo->Memo()->SetLineBreak(c.LineBreak);
    w.Memo->SetText(c.Text);
    ASSERT_TRUE(w.Memo->GetText().endsWith(c.LineBreak));
    Open(w.Memo);
    EXPECT_EQ(Editor->toPlainText(), c.Shown);
    EXPECT_EQ(Editor->EditedObject(), w.Memo);
    w.Model().HideInplaceEditor();
    EXPECT_EQ(Modifications, 0) << "an untouched text is no change";
  }
}

TEST_F(InplaceFixture, OpensOverTheObjectAtScaleAndClosesUntouchedWithoutAChange) {
  w.Memo->SetHeight(20);
  w.Memo->SetColor(clNone);
  Open(w.Memo);
  EXPECT_TRUE(Editor->isVisibleTo(w.Workspace));
  // Position (10, 50) and size 100 by 20 at scale 2, plus one pixel each way: 100 * 2 + 1 = 201
  // and 20 * 2 + 1 = 41.
  EXPECT_EQ(Editor->geometry(), QRect(20, 100, 201, 41));
  EXPECT_EQ(Editor->palette().color(QPalette::Base), QColor(Qt::white));
  EXPECT_EQ(Editor->font().pixelSize(), 26);
  w.Model().HideInplaceEditor();
  EXPECT_FALSE(Editor->isVisibleTo(w.Workspace));
  // The extra pixel must not flow back into the object, or it would grow by half a unit with each
  // opening.
  EXPECT_EQ(w.Memo->Width(), 100);
  EXPECT_EQ(w.Memo->Height(), 20);
  EXPECT_EQ(Modifications, 0);
}

TEST_F(InplaceFixture, LongLineWidensTheObject) {
  w.Memo->SetText(QStringLiteral("x"));
  Open(w.Memo);
  KeyClicks(Editor, QStringLiteral("a rather long line, wider than the memo"));
  const int width = Editor->width();
  EXPECT_GT(width, 201);
  w.Model().HideInplaceEditor();
  // The x is gone because typing replaces the text the editor opened with. The line break hidden
  // on opening is back at the end.
  EXPECT_EQ(w.Memo->GetText(), QStringLiteral("a rather long line, wider than the memo\n"));
  // Five pixels are added before the scale of 2 is divided out, so an editor 395 pixels wide would
  // give a memo of 200 units.
  EXPECT_DOUBLE_EQ(w.Memo->Width(), (width + 5) / 2.0);
  EXPECT_EQ(w.Memo->Height(), 30) << "the height did not grow";
  EXPECT_EQ(Modifications, 1);
}

TEST_F(InplaceFixture, EscapeThrowsTheTypedTextAway) {
  w.Memo->SetText(QStringLiteral("old"));
  Open(w.Memo);
  KeyClicks(Editor, QStringLiteral("new"));
  KeyClick(Editor, Qt::Key_Escape);
  EXPECT_FALSE(Editor->isVisibleTo(w.Workspace));
  EXPECT_EQ(w.Memo->GetText(), QStringLiteral("old\n"));
  EXPECT_EQ(Modifications, 0);
}

TEST_F(InplaceFixture, PressOnTheEditorStoresTheText) {
  Open(w.Memo);
  KeyClicks(Editor, QStringLiteral("typed"));
  // The click goes to the viewport because that is the child widget on which a Qt scroll area
  // receives its mouse events.
  synthetic_input::MouseClick(Editor->viewport(), Qt::LeftButton);
  EXPECT_FALSE(Editor->isVisibleTo(w.Workspace));
  EXPECT_EQ(w.Memo->GetText(), QStringLiteral("typed\n"));
  EXPECT_EQ(Modifications, 1);
}

// A reload frees the edited object; the workspace's Lock runs before it.
TEST_F(InplaceFixture, LockBeforeAReloadClosesTheEditorWithoutWriting) {
  Open(w.Memo);
  KeyClicks(Editor, QStringLiteral("typed"));
  w.Model().Lock();
  EXPECT_FALSE(Editor->isVisibleTo(w.Workspace));
  EXPECT_EQ(Editor->EditedObject(), nullptr);
  // The memo goes with its band, so from here on the test may not touch w.Memo.
  TObject::Free(w.Band);
  w.Designer.UpdateObjects();
  w.Model().Unlock();
  // Both the hide and the click would write through a dangling pointer if the editor still held
  // the memo. Lock has cleared it, so they do nothing.
  w.Model().HideInplaceEditor();
  synthetic_input::MouseClick(Editor->viewport(), Qt::LeftButton);
  EXPECT_EQ(Modifications, 0);
}

TEST_F(InplaceFixture, OnlyTextObjectsOpenTheEditor) {
  // Open passes the shape on without a check, so the refusal has to come from the model or the
  // editor.
  Open(w.Shape);
  EXPECT_FALSE(Editor->isVisibleTo(w.Workspace));
  EXPECT_EQ(Editor->EditedObject(), nullptr);
}

// Records the mouse events and leaves the workspace receives.
struct Recorder : QObject {
  bool eventFilter(QObject*, QEvent* e) override {
    if (auto* m = dynamic_cast<QMouseEvent*>(e)) Events << qMakePair(e->type(), m->position().toPoint());
    if (e->type() == QEvent::Leave) Events << qMakePair(e->type(), QPoint());
    // False lets the event go on to the workspace, so recording does not change its behaviour.
    return false;
  }
  QList<QPair<QEvent::Type, QPoint>> Events;
};

TEST(WorkspaceWidgetKeys, KeysReachTheModelThroughTheScrollBox) {
  WorkspaceWindow w;
  TkboScrollBox box;
  // Keys sent to the box have to end up at the workspace, and the proxy makes it stand in for the
  // host when focus is given.
  w.Host.setFocusProxy(w.Workspace);
  box.setWidget(&w.Host);
  w.Select({w.Band});
  KeyClick(w.Workspace, Qt::Key_Tab);
  EXPECT_EQ(w.Designer.SelectedObjects(), QList<TkboComponent*>{w.Memo}) << "Tab is a key, not a focus move";
  KeyClick(&box, Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(w.Memo->Left(), 11);
  KeyClick(&box, Qt::Key_Right);
  EXPECT_EQ(w.Designer.SelectedObjects(), QList<TkboComponent*>{w.Shape});
  // With Alt the mouse handling runs first, so that the Alt-hover follows.
  Recorder recorder;
  w.Workspace->installEventFilter(&recorder);
  KeyClick(w.Workspace, Qt::Key_Left, Qt::AltModifier);
  ASSERT_FALSE(recorder.Events.isEmpty());
  EXPECT_EQ(recorder.Events.first().first, QEvent::MouseMove);
  // A Qt scroll area owns its widget and deletes it. The host is a member of the window, so it has
  // to be taken back before the box is destroyed.
  box.takeWidget();
}

TEST(MarginsPanel, PassesTheMouseOnInWorkspaceCoordinates) {
  WorkspaceWindow w;
  w.Model().SetScale(1);
  Recorder recorder;
  w.Workspace->installEventFilter(&recorder);
  TMarginsPanel* panel = w.Workspace->MarginsPanel();
  // The expected positions below rest on this offset: (10, 100) on the panel becomes (-28, 62),
  // and (12, 5) becomes (-26, -33). Negative values are right for a mouse beside or above the
  // workspace.
  ASSERT_EQ(w.Workspace->pos() - panel->pos(), QPoint(38, 38));
  synthetic_input::MouseClick(panel, Qt::LeftButton, QPointF(10, 100));
  QMouseEvent move(QEvent::MouseMove, QPointF(12, 5), panel->mapToGlobal(QPointF(12, 5)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(panel, &move);
  using P = QPair<QEvent::Type, QPoint>;
  EXPECT_EQ(recorder.Events, (QList<P>{P(QEvent::MouseButtonPress, QPoint(-28, 62)),
                                       P(QEvent::MouseButtonRelease, QPoint(-28, 62)),
                                       P(QEvent::MouseMove, QPoint(-26, -33))}));
  // Inserting, the workspace sees the mouse leave and parks the frame that
  // followed the mouse over it.
  w.Model().SetInsertion(&TkboMemoView::StaticClassInfo(), 0, 100, 20);
  QMouseEvent over(QEvent::MouseMove, QPointF(50, 50), w.Workspace->mapToGlobal(QPointF(50, 50)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w.Workspace, &over);
  // Shows that the frame was in sight first; otherwise the negative Left below would prove
  // nothing.
  ASSERT_GE(w.Model().Insertion().Left, 0);
  recorder.Events.clear();
  QApplication::sendEvent(panel, &move);
  // While inserting, the move over the panel arrives as a leave and not as a mouse move.
  EXPECT_EQ(recorder.Events, (QList<P>{P(QEvent::Leave, QPoint())}));
  EXPECT_LT(w.Model().Insertion().Left, 0) << "the frame is parked out of sight";
  EXPECT_EQ(panel->cursor().shape(), Qt::CrossCursor);
}

}  // namespace
