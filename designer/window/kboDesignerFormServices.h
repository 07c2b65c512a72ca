// The window's answers to the editors and tools, from its core, its command
// groups and its parts.
#pragma once

#include "designer/seams/kboDesignerServices.h"

class TkboDesignerForm;

// Lets editors and tools work against TkboDesignerServices without knowing the form. It holds no
// state besides the window reference, so one object serves as long as its window lives.
class TkboDesignerFormServices final : public TkboDesignerServices {
 public:
  explicit TkboDesignerFormServices(TkboDesignerForm& window);

  bool IsOperationAllowed(TkboDesignerRestriction restriction) const override;
  bool CheckModified(bool callEvents) override;
  void RunLocked(const std::function<void()>& step) override;
  void SetReportDefaults() override;
  TkboPictureCache* PictureCache() const override;
  void GetTemplateList(TStrings* list) override;
  QString TemplateFolder() const override;
  void SetTemplateFolder(const QString& folder) override;
  void SwitchToCodeWindow() override;
  TkboCustomSyntaxMemo* CodeWindow() const override;
  TkboDesignerCore& Core() const override;
  TkboDesignerWorkspace* Workspace() const override;
  void RestoreState(bool useDefaults, bool formOnly) override;

 private:
  // Not owned; the window must outlive this object, since nearly every method goes through it.
  TkboDesignerForm& FWindow;
};
