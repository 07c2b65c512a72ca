// The debugger's watch list: script expressions with their values while a
// run is paused, each enabled or not by its check box. A dock under the code
// editor that only the designer shows and hides.
#pragma once

#include "designer/seams/kboToolWindows.h"
#include "platform/kernel/kboClasses.h"

class QListWidget;
class QListWidgetItem;
class QToolButton;
class TStringList;

class TkboWatchForm : public TkboCustomWatchWindow {
 public:
  explicit TkboWatchForm(TkboCustomDesigner* designer);
  ~TkboWatchForm() override;

  void SetScript(TzqScript* script) override;
  void SetScriptRunning(bool running) override { FScriptRunning = running; }
  void UpdateWatches() override;
  TStrings& Watches() override;

  // The evaluate dialog in watch mode: a new watch, or the selected one
  // changed; nothing when it is cancelled.
  void AddBClick();
  void EditBClick();
  void DeleteBClick();
  QListWidget* WatchLB() const { return FWatchLB; }
  // The value text of a watch: "not accessible" unless a run is paused.
  QString ValueText(const QString& expression) const;

 protected:
  // The title bar's close does nothing: the designer shows and hides it.
  void closeEvent(QCloseEvent* event) override;

 private:
  bool AskExpression(QString& expression);
  // The item's text: the expression and its value, or ": disabled".
  QString WatchText(int index) const;
  void ItemChanged(QListWidgetItem* item);

  TkboCustomDesigner* FDesigner;
  // The designer's report's script; another report opened meanwhile sets
  // its own.
  kbo::Weak<TzqScript> FScript;
  bool FScriptRunning = false;
  kbo::Owned<TStringList> FWatches;
  QListWidget* FWatchLB;
  bool FUpdating = false;
};

TkboCustomWatchWindow* kboCreateWatchForm(TkboCustomDesigner* designer);
