// What a command group needs of the window beside the core: the abstract
// designer that dialogs and editors open on, the form file's menus and
// panels, and the views and tool windows. A group that stands on this and
// the core never sees the window's type.
#pragma once

#include <functional>

class QMainWindow;
class QTabBar;
class TkboCustomDataTree;
class TkboCustomDesigner;
class TkboCustomInspector;
class TkboCustomReportTree;
class TkboCustomSyntaxMemo;
class TkboCustomWatchWindow;
class TkboDesignerCommands;
class TkboDesignerWorkspace;
namespace Ui {
class TkboDesignerForm;
}

class TkboDesignerViews {
 public:
  virtual ~TkboDesignerViews() = default;

  // Parent of the groups' dialogs, context of their handlers.
  virtual TkboCustomDesigner& Designer() = 0;
  // Parent of the groups' actions and menus.
  virtual QMainWindow* MainWindow() const = 0;
  virtual Ui::TkboDesignerForm& Form() const = 0;
  // The other groups.
  virtual TkboDesignerCommands& Commands() const = 0;
  // Null before the window shows; a tool window without its factory stays
  // null.
  virtual TkboDesignerWorkspace* Workspace() const = 0;
  virtual TkboCustomSyntaxMemo* CodeWindow() const = 0;
  virtual TkboCustomInspector* Inspector() const = 0;
  virtual TkboCustomDataTree* DataTree() const = 0;
  virtual TkboCustomReportTree* ReportTree() const = 0;
  virtual TkboCustomWatchWindow* WatchWindow() const = 0;
  virtual QTabBar* Tabs() const = 0;
  // Rebuilds the views of the page's objects and the selection.
  virtual void UpdateObjects() = 0;
  // Fills the style box from the report's styles.
  virtual void UpdateStyles() = 0;
  // Runs Step with the workspace and the inspector locked, as while the
  // report is replaced; unlocked on every path.
  virtual void RunLocked(const std::function<void()>& step) = 0;
};
