// What a command group needs of the window beside the core: the abstract
// designer that dialogs and editors open on, the form file's menus and
// panels, and the views and tool windows. A group that stands on this and
// the core never sees the window's type.
#pragma once

#include <functional>

class QMainWindow;
class QTabBar;
class TSampleFormat;
class TkboClipboard;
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
  // The code page's inner main window, where the code's tool windows dock.
  virtual QMainWindow* CodeDockSite() const = 0;
  virtual TkboClipboard* DesignerClipboard() const = 0;
  // The text format the format painter took.
  virtual TSampleFormat* SampleFormat() const = 0;
  // Fills the tool bars from the selection. While it runs, the bars' own
  // signals are not the user's.
  virtual void UpdateControls() = 0;
  virtual bool IsUpdatingControls() const = 0;
  virtual void UpdatePasteState() = 0;
  // The caption names the report's file.
  virtual void UpdateCaption() = 0;
  // The save question; answers mrYes, mrNo or mrCancel.
  virtual int AskSaveChanges() = 0;
  // The tool windows back in their default docks, and the docks' default
  // sizes once the window has laid them out.
  virtual void ArrangeToolWindows() = 0;
  virtual void ApplyDefaultDockSizes() = 0;
  // Rebuilds the views of the page's objects and the selection.
  virtual void UpdateObjects() = 0;
  // Fills the style box from the report's styles.
  virtual void UpdateStyles() = 0;
  // Runs Step with the workspace and the inspector locked, as while the
  // report is replaced; unlocked on every path.
  virtual void RunLocked(const std::function<void()>& step) = 0;
};
