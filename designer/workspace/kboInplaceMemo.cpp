/*
 * Edits one text object at a time in a single hidden editor that the model opens and closes
 * through its hooks. Edit takes over the object's text, place, font and colour and remembers the
 * starting text and size; Grow then follows the typing. EndEdit writes back and Discard does not,
 * and both finish in Close, which lets go of the object.
 */
#include "designer/workspace/kboInplaceMemo.h"

#include <QKeyEvent>
#include <algorithm>

#include "designer/workspace/kboDesignerWorkspace.h"
#include "model/objects/kboMemoView.h"
#include "model/util/kboErrorGuard.h"
#include "platform/values/kboMath.h"

namespace {
// The memo's text ends with its last line's break; the editor shows the
// lines without it. Only that one break goes: a text ending in a bare line
// feed keeps its last character.
QString WithoutFinalLineBreak(QString text) {
  // The pair is tested first because it also ends in a line feed; chopping one character would
  // leave the carriage return.
  if (text.endsWith(QLatin1String("\r\n")))
    text.chop(2);
  else if (text.endsWith(QLatin1Char('\n')))
    text.chop(1);
  return text;
}
}  // namespace

TInplaceMemo::TInplaceMemo(TkboDesignerWorkspace* workspace)
    : QPlainTextEdit(workspace), FWorkspace(workspace) {
  hide();
  setAccessibleName(QStringLiteral("Inplace editor"));
  // Without wrapping a line of text stays one line on screen, which Grow relies on when it counts
  // blocks and measures widths.
  setLineWrapMode(NoWrap);
  setFrameStyle(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  connect(this, &QPlainTextEdit::textChanged, this, [this] { kboGuarded([this] { Grow(); }); });
}

void TInplaceMemo::Edit(TkboCustomMemoView* view) {
  // Opening on another object first stores what was typed for the previous one.
  if (FEditedObject) EndEdit();
  const double s = FWorkspace->Model().Scale();
  FEditedObject = view;
  FStartText = WithoutFinalLineBreak(view->GetText());
  setGeometry(RoundPx(view->AbsLeft() * s), RoundPx(view->AbsTop() * s), RoundPx(view->Width() * s + 1),
              RoundPx(view->Height() * s + 1));
  // Read back from the widget after it is placed, so that EndEdit can tell a grown size from the
  // starting one.
  FStartWidth = width();
  FStartHeight = height();
  FFontHeight = RoundPx(view->Font()->Height() * s);
  setFont(view->Font()->ToQFont(std::abs(FFontHeight)));
  QPalette palette = this->palette();
  palette.setColor(QPalette::Base, ToQColor(view->GetColor() == clNone ? clWhite : view->GetColor()));
  setPalette(palette);
  {
    // Filling in the text would otherwise emit textChanged and let Grow resize the editor before
    // anything is typed.
    const QSignalBlocker quiet(this);
    setPlainText(FStartText);
  }
  show();
  setFocus();
  selectAll();
}

void TInplaceMemo::Grow() {
  if (!FEditedObject) return;
  const int lines = document()->blockCount();
  // With a font height of -13, two lines need (3 + 13) * 2 + 4 = 36 pixels. The editor may fall
  // short by up to one character height: at 23 it stays, at 22 it grows to 36.
  if (const int needed = (3 - FFontHeight) * lines + 4; height() - FFontHeight < needed)
    resize(width(), needed);
  const QFontMetrics metrics(font());
  int widest = 0;
  for (const QString& line : toPlainText().split(QLatin1Char('\n')))
    widest = std::max(widest, metrics.horizontalAdvance(line));
  if (width() < widest + 6) resize(widest + 6, height());
}

void TInplaceMemo::EndEdit() {
  TkboCustomMemoView* view = FEditedObject.get();
  if (view && toPlainText() != FStartText) {
    const double s = FWorkspace->Model().Scale();
    view->SetText(toPlainText());
    // Converts pixels back to report units, and only for a side that grew, so an untouched side
    // keeps its exact value. At scale 1.5 a width of 145 is stored as 150 / 1.5 = 100.
    if (width() != FStartWidth) view->SetWidth((width() + 5) / s);
    if (height() != FStartHeight) view->SetHeight((height() + 5) / s);
    FWorkspace->Model().Modified = true;
    // Closes before notifying, so that whoever hears of the change finds the edit already
    // finished.
    Close();
    FWorkspace->Model().NotifyModified();
    return;
  }
  Close();
}

void TInplaceMemo::Discard() { Close(); }

void TInplaceMemo::Close() {
  if (!FEditedObject) return;
  // Cleared before hiding, so that a call back into EndEdit or Discard during the hide stops at
  // the check above.
  FEditedObject = nullptr;
  // Asked before hide, which takes the focus away. The workspace gets it only if the editor had
  // it, so focus that has moved elsewhere is not pulled back.
  const bool focused = hasFocus();
  hide();
  if (focused) FWorkspace->setFocus();
  TkboWorkspaceModel& m = FWorkspace->Model();
  if (m.UpdateControl) m.UpdateControl();
  if (m.SetCursor) m.SetCursor(crDefault);
}

// A click inside the editor ends the edit. The base class handles the press first, while the
// editor is still shown.
void TInplaceMemo::mousePressEvent(QMouseEvent* event) {
  QPlainTextEdit::mousePressEvent(event);
  kboGuarded([this] { EndEdit(); });
}

void TInplaceMemo::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    kboGuarded([this] { Discard(); });
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

// The hooks hold a plain pointer to the editor, which lives as long as the workspace, its parent.
// An object that is not a memo opens nothing.
void kboInstallInplaceEditor(TkboDesignerWorkspace* workspace) {
  auto* editor = new TInplaceMemo(workspace);
  TkboWorkspaceModel& m = workspace->Model();
  m.ShowInplaceEditor = [editor, &m] {
    if (auto* memo = kbo::As<TkboCustomMemoView>(m.InplaceObject.get())) editor->Edit(memo);
  };
  m.HideInplaceEditor = [editor] { editor->EndEdit(); };
  m.DiscardInplaceEditor = [editor] { editor->Discard(); };
}
