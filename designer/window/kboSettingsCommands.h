// The designer's settings and its interface language: the options and the
// window layout written to and read from the report's settings file, the
// texts of the resource manager applied to the window, and the View menu's
// language submenu. The window makes one before its texts are applied.
#pragma once

#include <QString>
#include <vector>

#include "designer/core/kboDesignerSettings.h"

class QAction;
class QDockWidget;
class QMenu;
class TCustomIniFile;
class TkboDesignerCore;
class TkboDesignerViews;

class TkboSettingsCommands {
 public:
  TkboSettingsCommands(TkboDesignerCore& core, TkboDesignerViews& views);
  TkboSettingsCommands(const TkboSettingsCommands&) = delete;
  TkboSettingsCommands& operator=(const TkboSettingsCommands&) = delete;

  // Writes the options and the layout to the report's settings file;
  // nothing in prepared-page mode.
  void SaveState();
  // Reads them back, or the built-in defaults when UseDefaults is set, the
  // file holds no settings or a value in it is malformed; FormOnly restores
  // the window's own place alone.
  void RestoreState(bool useDefaults, bool formOnly);
  // The options as the window holds them now.
  TkboDesignerSettings CurrentSettings() const;
  // Applies the interface texts of the resource manager to the window's
  // controls, by the keys each carries.
  void Localize();
  // The View menu's language submenu, from the language files; none
  // without them.
  void CreateLangMenu();
  // Loads the language of Item, applies it and remembers it.
  void LangSelectClick(QAction* item);
  QMenu* LangMenu() const { return FLangMenu; }
  // The key and value of the registry store that keep the language.
  static const QString& LanguageRegKey();

 private:
  struct TToolWindowState {
    QDockWidget* Window;
    const char* ClassName;
    const char* ComponentName;
  };
  std::vector<TToolWindowState> ToolWindowStates() const;
  void ApplyState(TCustomIniFile& ini, bool formOnly, bool defaults);
  void RestoreDocks(TCustomIniFile& layout, bool defaults);
  // Sets the file dialogs' filters after the texts.
  void LocalizeFilters();

  TkboDesignerCore& FCore;
  TkboDesignerViews& FViews;
  QMenu* FLangMenu = nullptr;
};
