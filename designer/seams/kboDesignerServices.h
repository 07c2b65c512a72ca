// What the design tools and the editors ask of the designer window beyond
// the abstract designer: its core (units and every view setting), picture
// cache, templates, report defaults, and the code page. The window installs an
// implementation as a child of itself; the layers above reach it through
// kboDesignerServices, never the window's type.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "designer/options/kboDesigner.h"
#include "preview/dialogs/kboPreviewPageSettings.h"

class TStrings;
class TkboCustomDesigner;
class TkboCustomSyntaxMemo;
class TkboDesignerCore;
class TkboDesignerWorkspace;
class TkboPictureCache;

class TkboDesignerServices : public QObject {
  Q_OBJECT

 public:
  ~TkboDesignerServices() override = default;

  // ---- The report
  virtual bool IsOperationAllowed(TkboDesignerRestriction restriction) const = 0;
  // Before the report is replaced: true to go on.
  virtual bool CheckModified(bool callEvents) = 0;
  // Runs Step with the designer locked; unlocked on every path.
  virtual void RunLocked(const std::function<void()>& step) = 0;
  // Script language, empty program and the first report page's paper.
  virtual void SetReportDefaults() = 0;
  // Shared by the undo buffer and the clipboard; may be null.
  virtual TkboPictureCache* PictureCache() const = 0;

  // ---- Templates
  virtual void GetTemplateList(TStrings* list) = 0;
  virtual QString TemplateFolder() const = 0;
  virtual void SetTemplateFolder(const QString& folder) = 0;

  // ---- The code page
  virtual void SwitchToCodeWindow() = 0;
  // Null without a code editor.
  virtual TkboCustomSyntaxMemo* CodeWindow() const = 0;

  // ---- Units, grid and the designer's options
  // The design: the units shown and every view setting, read and changed
  // there (the views follow).
  virtual TkboDesignerCore& Core() const = 0;
  TkboDesignerUnits DesignerUnits() const;
  virtual TkboDesignerWorkspace* Workspace() const = 0;
  virtual void RestoreState(bool useDefaults, bool formOnly) = 0;

 protected:
  // Owned by Designer, which is how kboDesignerServices finds it.
  explicit TkboDesignerServices(TkboCustomDesigner& designer);
};

// The services of Designer; null for a designer without them (or none).
TkboDesignerServices* kboDesignerServices(TkboCustomDesigner* designer);
