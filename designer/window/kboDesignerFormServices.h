// The window's answers to the editors and tools, from its core, its command
// groups and its parts.
#pragma once

#include "designer/seams/kboDesignerServices.h"

class TkboDesignerForm;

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
  TkboDesignerUnits DesignerUnits() const override;
  void SetUnits(TkboDesignerUnits value) override;
  TkboDesignerWorkspace* Workspace() const override;
  TkboDesignerSettings CurrentSettings() const override;
  void RestoreState(bool useDefaults, bool formOnly) override;
  void SetShowGrid(bool value) override;
  void SetGridAlign(bool value) override;
  void SetCmGridSize(double value) override;
  void SetInchGridSize(double value) override;
  void SetPixelGridSize(double value) override;
  void SetDialogGridSize(double value) override;
  void SetScriptFont(const QString& name, int size) override;
  void SetWorkspaceColor(TColor value) override;
  void SetToolsColor(TColor value) override;
  void SetEditAfterInsert(bool value) override;
  void SetDropFields(bool value) override;
  void SetShowStartup(bool value) override;

 private:
  TkboDesignerForm& FWindow;
};
