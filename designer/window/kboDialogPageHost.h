// A dialog page's live form in the page area. The form is a window of the
// page; while the page is shown it sits in a holder of the scroll box at its
// own place, with the workspace over it, and hooks tie it to the designer:
// its bounds go back to the page, its keys to the commands and the
// workspace.
#pragma once

#include <QPointer>
#include <QWidget>

class QEvent;
class QKeyEvent;
class TkboDesignerCore;
class TkboDesignerViews;
class TkboDialogForm;
class TkboDialogPage;

class TkboDialogPageHost {
 public:
  TkboDialogPageHost(TkboDesignerCore& core, TkboDesignerViews& views);
  TkboDialogPageHost(const TkboDialogPageHost&) = delete;
  TkboDialogPageHost& operator=(const TkboDialogPageHost&) = delete;

  // The live form of the dialog page shown, in the page area; null else.
  TkboDialogForm* DialogForm() const;
  // The page's form into the page area, under the workspace.
  void AttachDialogForm(TkboDialogPage* page);
  // Gives the live form back to its page, hidden, with the workspace back in
  // the scroll box; nothing without one. Every page change, Lock and the
  // close run it; a preview run calls it before the report shows the form.
  void DetachDialogForm();

 private:
  // The form's hooks: bounds written back, keys to the commands and the
  // workspace; true eats the event.
  bool DialogFormEvent(QEvent* event);
  void DialogFormKeyDown(QKeyEvent* event);

  TkboDesignerCore& FCore;
  TkboDesignerViews& FViews;
  QPointer<TkboDialogForm> FDialogForm;
  QPointer<QWidget> FDialogHost;
  Qt::WindowFlags FDialogFormFlags;
};
