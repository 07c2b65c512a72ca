// The abstract designer window: what the report and its objects know of the
// designer. The designer layer supplies the window and installs its factory
// in kboDesignerClass at start-up.
#pragma once

#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>

#include "platform/kernel/kboWeakList.h"

class TStrings;
class TkboComponent;
class TkboPage;
class TkboReport;

class TkboCustomDesigner : public QWidget {
 public:
  // APreviewDesigner: the designer edits one prepared page, not a template.
  TkboCustomDesigner(QWidget* owner, TkboReport* report, bool previewDesigner = false);

  // Stores Value; a change also marks the report modified, while clearing it
  // leaves the report's flag alone.
  virtual void SetModified(bool value);
  virtual void SetPage(TkboPage* value) { FPage = value; }
  // The script text being edited.
  virtual TStrings* GetCode() = 0;
  virtual QString InsertExpression(const QString& expr) = 0;
  virtual void Lock() = 0;
  virtual void ReloadPages(int index) = 0;
  virtual void ReloadReport() = 0;
  virtual void UpdateDataTree() = 0;
  virtual void UpdatePage() = 0;
  // Rebuilds the object inspector unless its updates are disabled.
  virtual void UpdateInspector() = 0;
  virtual void DisableInspectorUpdate() = 0;
  virtual void EnableInspectorUpdate() = 0;
  // What the window does as it shows; run by hand when its controls are
  // moved into a panel instead.
  virtual void FormShow() {}

  TkboReport* Report() const { return FReport; }
  bool IsPreviewDesigner() const { return FIsPreviewDesigner; }
  bool Modified() const { return FModified; }
  TkboPage* Page() const { return FPage; }
  // The objects of the page being edited, and the selection. A script run
  // or an edit may free any of them while they are listed: a freed one drops
  // out of both.
  kbo::WeakList<TkboComponent>& Objects() { return FObjects; }
  kbo::WeakList<TkboComponent>& SelectedObjects() { return FSelectedObjects; }
  // The outermost window around the panel that holds the designer's controls
  // when it is shown in a panel; null otherwise.
  QWidget* HostForm() const { return FHostForm; }
  void SetHostForm(QWidget* value) { FHostForm = value; }
  // The font of the memo editor's text: the object's own, or this one. The
  // designer's options keep it; these are the defaults without them.
  virtual bool UseObjectFont() const { return true; }
  virtual QString MemoFontName() const { return QStringLiteral("Arial"); }
  virtual int MemoFontSize() const { return 10; }

 private:
  TkboReport* FReport;
  bool FIsPreviewDesigner;
  bool FModified = false;
  TkboPage* FPage = nullptr;
  kbo::WeakList<TkboComponent> FObjects;
  kbo::WeakList<TkboComponent> FSelectedObjects;
  QPointer<QWidget> FHostForm;
};

// Sent to a new designer window before it shows or gives its controls to a
// panel: the window's cue to set itself up on its report.
QEvent::Type kboDesignerStartEvent();

// Makes the designer window of a report; installed by the designer layer's
// start-up, null until then.
using TkboDesignerClass = TkboCustomDesigner* (*)(QWidget* owner, TkboReport* report, bool previewDesigner);
extern TkboDesignerClass kboDesignerClass;
