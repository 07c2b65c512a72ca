// The code editor's keyboard and mouse: the key table on virtual keys, the
// Ctrl commands, typed text and input-method commits, and the mouse in the
// text and the gutter.
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "designtools/code/kboSyntaxMemo.h"
#include "model/util/kboErrorGuard.h"
#include "platform/ui/kboVirtualKeys.h"

namespace {

// AltGr comes as a modifier of its own on X11 and as Ctrl with Alt
// elsewhere; either way the key types a character and is no command.
bool IsAltGr(Qt::KeyboardModifiers mods) {
  return (mods & Qt::GroupSwitchModifier) || ((mods & Qt::ControlModifier) && (mods & Qt::AltModifier));
}

// The virtual key codes for the page keys, End, Home and the arrows follow one another, so a range
// test covers them.
bool IsNavigationKey(int key) { return key >= VK_PRIOR && key <= VK_DOWN; }

}  // namespace

// Tries the key table first, then the Ctrl commands, the bookmark digits and last typed text. A
// key that none of them takes is ignored, which lets Qt offer it to the parent widget.
void TkboSyntaxMemo::keyPressEvent(QKeyEvent* event) {
  kboGuarded([&] {
    FModel.DisarmLinesReset();
    // The old caret has to be stored before the key moves it, since ExtendSel runs after the move
    // and selects from here.
    FModel.SetPreviousPos(FModel.GetPos());
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool ctrl = (mods & Qt::ControlModifier) && !IsAltGr(mods);
    const bool shift = mods & Qt::ShiftModifier;
    const int key = kboQtKeyToVirtualKey(event->key());
    if (HandleTableKey(key, mods, ctrl)) {
      // Only navigation keys change the selection at this point. The editing keys have dealt with
      // it themselves, and Ctrl+Insert must leave standing what it has just copied.
      if (IsNavigationKey(key)) {
        FModel.SetUndoPending();
        if (shift)
          FModel.ExtendSel();
        else
          FModel.ClearSel();
      } else {
        FModel.SetUndoPending();
      }
      return event->accept();
    }
    if (ctrl && !shift && !(mods & Qt::AltModifier) && HandleCtrlKey(key)) return event->accept();
    // Ctrl+Shift with a digit sets or removes a bookmark on the caret's line, and Ctrl with the
    // digit alone jumps to it in HandleCtrlKey.
    if (ctrl && shift && !(mods & Qt::AltModifier) && key >= '0' && key <= '9') {
      FModel.Marks().ToggleBookmark(FModel.GetPos().y() - 1, key - '0');
      return event->accept();
    }
    const QString text = event->text();
    // Control characters and the delete character, 127, are no text. AltGr input passes because
    // ctrl was computed as false for it.
    if (!ctrl && !text.isEmpty() && text[0] >= u' ' && text[0] != QChar(127)) {
      InsertTyped(text);
      return event->accept();
    }
    event->ignore();
  });
}

// True means that the key belongs to the table, even if it changed nothing, so the caller accepts
// it and does not try it as text.
bool TkboSyntaxMemo::HandleTableKey(int key, Qt::KeyboardModifiers mods, bool ctrl) {
  const bool shift = mods & Qt::ShiftModifier;
  const QPoint caret = FModel.GetPos();
  switch (key) {
    case VK_BACK:
      // The selected word is then what BackspaceChar deletes, as it removes a selection before it
      // looks at single characters.
      if (ctrl) SelectWord(false);
      BackspaceChar();
      break;
    case VK_TAB:
      InsertTab();
      break;
    case VK_RETURN:
      // Return with a modifier adds no line, but still counts as handled.
      if (!(mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) NewLine();
      break;
    case VK_PRIOR:
      PageUp();
      break;
    case VK_NEXT:
      PageDown();
      break;
    case VK_END:
      if (ctrl)
        FModel.SetPos(FModel.LineLength(FModel.LineCount() - 1) + 1, FModel.LineCount());
      else
        FModel.SetPos(FModel.LineLength(caret.y() - 1) + 1, caret.y());
      break;
    case VK_HOME:
      FModel.SetPos(1, ctrl ? 1 : caret.y());
      break;
    case VK_LEFT:
      if (ctrl)
        WordLeft();
      else
        FModel.SetPos(caret.x() - 1, caret.y());
      break;
    case VK_UP:
      FModel.SetPos(caret.x(), caret.y() - 1);
      break;
    case VK_RIGHT:
      if (ctrl)
        WordRight();
      else
        FModel.SetPos(caret.x() + 1, caret.y());
      break;
    case VK_DOWN:
      FModel.SetPos(caret.x(), caret.y() + 1);
      break;
    case VK_INSERT:
      if (ctrl)
        FModel.CopyToClipboard();
      else if (shift)
        PasteFromClipboard();
      break;
    case VK_DELETE:
      if (ctrl) {
        // The word at the caret; on a blank after a word, the character before.
        FModel.SetPos(caret.x() + 1, caret.y());
        // Stepping right first makes SelectWord find the word under the caret, even from its first
        // letter. In "foo bar" the caret goes from 5 to 6, back to 5, and 5 to 8 is selected.
        SelectWord(false);
        // With the caret on the blank at 4, SelectWord picks "foo", 1 to 4, which ends at the
        // caret. The selection is then cut to 3 to 4, so one character goes and not the whole
        // word.
        if (FModel.SelEnd().x() <= caret.x()) FModel.SetSelection(QPoint(caret.x() - 1, caret.y()), caret);
        DeleteChar();
      } else if (shift) {
        CutToClipboard();
      } else {
        DeleteChar();
      }
      break;
    default:
      return false;
  }
  return true;
}

bool TkboSyntaxMemo::HandleCtrlKey(int key) {
  switch (key) {
    case 'A':
      FModel.SelectAll();
      return true;
    case 'Y':
      DeleteCaretLine();
      return true;
    case VK_SPACE:
      // The key is taken even when no list can open, so that Ctrl+Space does not go on to other
      // handlers.
      if (FModel.OnCodeCompletion && !ReadOnly) ShowCompletion();
      return true;
    case 'C':
      FModel.CopyToClipboard();
      return true;
    case 'V':
      PasteFromClipboard();
      return true;
    case 'X':
      CutToClipboard();
      return true;
    case 'I':
    case 'U':
      BlockIndent(key == 'I');
      return true;
    case 'Z':
      Undo();
      return true;
    default:
      if (key >= '0' && key <= '9') {
        FModel.GotoBookmark(key - '0');
        return true;
      }
      return false;
  }
}

void TkboSyntaxMemo::InsertTyped(const QString& text) { SetSelText(text); }

void TkboSyntaxMemo::inputMethodEvent(QInputMethodEvent* event) {
  kboGuarded([&] {
    FModel.DisarmLinesReset();
    // Only text the input method has committed enters the model. An event without it changes no
    // text.
    if (!event->commitString().isEmpty()) InsertTyped(event->commitString());
    event->accept();
  });
}

QVariant TkboSyntaxMemo::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled:
      return true;
    case Qt::ImCursorRectangle:
      // CaretRect counts from the client area, while Qt expects widget coordinates for placing the
      // input method's window.
      return CaretRect().translated(ClientRect().topLeft());
    default:
      return TkboCustomSyntaxMemo::inputMethodQuery(query);
  }
}

// ---- Mouse

QPoint TkboSyntaxMemo::CellAt(QPointF pos) const {
  const QPoint p = pos.toPoint() - ClientRect().topLeft();
  // Cells are 1-based and include the scroll offset: 20 pixels right of the gutter, with cells 8
  // wide and no scroll, is 20 / 8 + 1 = column 3. The gutter itself gives column 1 or less when
  // nothing is scrolled sideways.
  return QPoint((p.x() - GutterPixels()) / FCharSize.width() + 1 + FModel.Offset().x(),
                p.y() / FCharSize.height() + 1 + FModel.Offset().y());
}

void TkboSyntaxMemo::mousePressEvent(QMouseEvent* event) {
  kboGuarded([&] {
    FModel.DisarmLinesReset();
    FModel.SetUndoPending();
    if (!hasFocus()) setFocus(Qt::MouseFocusReason);
    FMouseDown = true;
    // The press only notes that it began in the gutter. The breakpoint is toggled on release, and
    // only if the pointer is still there.
    FGutterClick = event->position().x() - ClientRect().left() < GutterPixels();
    // For a click with Shift, the selection runs from this old caret position to the clicked cell.
    FModel.SetPreviousPos(FModel.GetPos());
    const QPoint cell = CellAt(event->position());
    FModel.SetPos(cell.x(), cell.y());
    if (event->modifiers() & Qt::ShiftModifier)
      FModel.ExtendSel();
    else
      FModel.ClearSel();
    // A drag selects from where the button went down.
    FModel.SetPreviousPos(FModel.GetPos());
  });
}

void TkboSyntaxMemo::mouseMoveEvent(QMouseEvent* event) {
  kboGuarded([&] {
    const bool inGutter = event->position().x() - ClientRect().left() < GutterPixels();
    setCursor(inGutter ? Qt::ArrowCursor : Qt::IBeamCursor);
    if (!FMouseDown) return;
    const QPoint cell = CellAt(event->position());
    // Moves within one cell change nothing, so the selection is extended only when the pointer
    // reaches another cell.
    if (cell == FModel.GetPos()) return;
    FModel.SetPos(cell.x(), cell.y());
    FModel.ExtendSel();
  });
}

void TkboSyntaxMemo::mouseReleaseEvent(QMouseEvent* event) {
  kboGuarded([&] {
    FMouseDown = false;
    // The line comes from the caret, which the press and any drag since then have placed.
    if (FGutterClick && event->position().x() - ClientRect().left() < GutterPixels())
      FModel.Marks().ToggleBreakPoint(FModel.GetPos().y(), QString());
    FGutterClick = false;
  });
}

// Qt sends the double click in place of the second press, so there is no
// press to ignore after it.
void TkboSyntaxMemo::mouseDoubleClickEvent(QMouseEvent*) {
  kboGuarded([&] {
    // The first press has already put the caret in the clicked cell, and SelectWord starts from
    // there.
    SelectWord(true);
    update();
  });
}

void TkboSyntaxMemo::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  // One notch of a common wheel is 120 units and scrolls one line. Smaller steps from touchpads
  // would round to 0, so they count as a full line: 40 gives 1 and -300 gives -2.
  int lines = delta / 120;
  if (lines == 0 && delta != 0) lines = delta > 0 ? 1 : -1;
  // A positive delta means turning away from the user, which scrolls towards the start, hence the
  // subtraction.
  SetVertPosition(VertPosition() - lines);
  event->accept();
}
