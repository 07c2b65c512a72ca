// The designer's options and window layout in the report's settings file:
// saved when the window closes, read when it shows and when the options
// dialog restores the defaults.
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QTimer>
#include <memory>

#include "designer/seams/kboToolWindows.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboDesignerSettings.h"
#include "designer/window/kboFileCommands.h"
#include "designer/workspace/kboDesignerWorkspace.h"
#include "model/report/kboReport.h"
#include "platform/io/kboIniFile.h"
#include "platform/kernel/kboException.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/kernel/kboStringList.h"
#include "preview/layout/kboDock.h"

namespace {

// The inspector's width when the file keeps none.
constexpr int DefaultInspectorWidth = 240;

// Copies the "Dock5." section of Site: the layout is applied once the
// window has placed its docks, after the settings file is gone.
void CopyDockSection(const TCustomIniFile& from, TCustomIniFile& to, const QMainWindow& site) {
  const QString section = QStringLiteral("Dock5.") + site.objectName();
  TStringList keys;
  from.ReadSection(section, keys);
  for (int i = 0; i < keys.Count(); ++i)
    to.WriteString(section, keys[i], from.ReadString(section, keys[i], {}));
}

}  // namespace

// The tool windows' sections are named after their classes, so that a
// renamed window keeps its place; the saved dock layout refers to their
// default component names.
std::vector<TkboDesignerForm::TToolWindowState> TkboDesignerForm::ToolWindowStates() const {
  return {{FInspector, "TkboObjectInspector", "kboObjectInspector"},
          {FDataTree, "TkboDataTreeForm", "kboDataTreeForm"},
          {FReportTree, "TkboReportTreeForm", "kboReportTreeForm"},
          {FWatchWindow, "TkboWatchForm", "kboWatchForm"}};
}

// The core keeps the settings; the lists and options that their own windows
// edit (recent files, watches, the memo editor's font, the band options)
// are taken from them as they are now.
TkboDesignerSettings TkboDesignerForm::CurrentSettings() const {
  TkboDesignerSettings s = FCore->Settings();
  s.MemoFontName = MemoFontName();
  s.MemoFontSize = MemoFontSize();
  s.UseObjectFont = UseObjectFont();
  s.RecentFiles = FFileCommands->RecentFiles().ToQStringList();
  if (FWorkspace) {
    const TkboWorkspaceModel& model = FWorkspace->Model();
    s.GridLCD = model.GridLCD;
    s.FreeBands = model.FreeBands;
    s.BandsGap = model.BandsGap;
    s.ShowBandCaptions = model.ShowBandCaptions();
  }
  if (FWatchWindow) s.WatchList = FWatchWindow->Watches().ToQStringList();
  return s;
}

void TkboDesignerForm::SetScriptFont(const QString& name, int size) {
  FCore->SetScriptFont(name, size);
  if (FCodeWindow) FCodeWindow->setFont(QFont(name, size));
}

void TkboDesignerForm::SaveState() {
  if (IsPreviewDesigner()) return;
  const kbo::Owned<TIniFile> ini = Report()->GetIniFile();
  // A folder that cannot be made: no settings this time.
  if (!QDir().mkpath(QFileInfo(ini->FileName()).absolutePath())) return;
  const auto update = kbo::UpdateScope(*ini);
  TkboInspectorSplits splits;
  if (FInspector) splits = {FInspector->SplitPos(), FInspector->Split1Pos()};
  kboWriteInspectorSplits(*ini, splits);
  kboWriteDesignerSettings(*ini, CurrentSettings());
  // A designer inside another window is placed by that window.
  if (isWindow()) kboSaveFormState(*ini, *this);
  bool defaultNames = true;
  for (const TToolWindowState& tool : ToolWindowStates()) {
    if (!tool.Window) continue;
    kboSaveFormState(*ini, *tool.Window, QLatin1String(tool.ClassName));
    defaultNames = defaultNames && tool.Window->objectName() == QLatin1String(tool.ComponentName);
  }
  // The dock layout names the tool windows; renamed, it would place nothing.
  if (defaultNames) {
    kboSaveDockSiteState(*ini, *FMainWindow);
    kboSaveDockSiteState(*ini, *FCodeDockSite);
  }
}

void TkboDesignerForm::RestoreState(bool useDefaults, bool formOnly) {
  kbo::Owned<TCustomIniFile> ini = Report()->GetIniFile();
  if (useDefaults || !kboHasDesignerSettings(*ini)) {
    ini = kboDesignerDefaultSettings();
    useDefaults = true;
  }
  try {
    ApplyState(*ini, formOnly, useDefaults);
  } catch (const Exception&) {
    // Settings that cannot be read: the whole default set instead.
    ApplyState(*kboDesignerDefaultSettings(), formOnly, true);
  }
}

void TkboDesignerForm::ApplyState(TCustomIniFile& ini, bool formOnly, bool defaults) {
  if (formOnly) {
    if (isWindow()) kboRestoreFormState(ini, *this);
    return;
  }
  // Read everything first: a value that is no number changes nothing.
  const TkboDesignerSettings s = kboReadDesignerSettings(ini);
  const int inspectorWidth =
      ini.ReadInteger(kboInspectorSection(), QStringLiteral("Width"), DefaultInspectorWidth);
  const TkboInspectorSplits splits =
      kboReadInspectorSplits(ini, inspectorWidth > 0 ? inspectorWidth : DefaultInspectorWidth,
                             FInspector ? FInspector->DefaultSplitPos() : 0);
  if (FInspector) {
    FInspector->SetSplitPos(splits.SplitPos);
    FInspector->SetSplit1Pos(splits.Split1Pos);
  }
  // The core takes them all; the views follow from it.
  FCore->SetSettings(s);
  const TkboDesignerSettings& kept = FCore->Settings();
  SetScale(kept.Scale);
  SetShowGrid(kept.ShowGrid);
  SetGridAlign(kept.GridAlign);
  SetShowRulers(kept.ShowRulers);
  SetShowGuides(kept.ShowGuides);
  SetUnits(FCore->ReportPageUnits());
  SetScriptFont(kept.ScriptFontName, kept.ScriptFontSize);
  SetMemoFontName(kept.MemoFontName);
  SetMemoFontSize(kept.MemoFontSize);
  SetUseObjectFont(kept.UseObjectFont);
  SetWorkspaceColor(kept.WorkspaceColor);
  SetToolsColor(kept.ToolsColor);
  TStringList& recent = FFileCommands->RecentFiles();
  recent.Clear();
  recent.AddStrings(
      kept.RecentFiles.mid(qMax(0, kept.RecentFiles.size() - TkboDesignerSettings::MaxRecentFiles)));
  FFileCommands->UpdateRecentFiles(QString());
  if (FWorkspace) {
    TkboWorkspaceModel& model = FWorkspace->Model();
    model.GridLCD = kept.GridLCD;
    model.FreeBands = kept.FreeBands;
    model.BandsGap = kept.BandsGap;
    model.SetShowBandCaptions(kept.ShowBandCaptions);
  }
  if (FWatchWindow) {
    TStrings& watches = FWatchWindow->Watches();
    watches.Clear();
    // The file keeps the expressions only; they come back enabled.
    for (const QString& expression : s.WatchList) TkboCustomWatchWindow::AddWatch(watches, expression);
    FWatchWindow->UpdateWatches();
  }
  for (const TToolWindowState& tool : ToolWindowStates())
    if (tool.Window && (tool.Window == FInspector || !IsPreviewDesigner()))
      kboRestoreFormState(ini, *tool.Window, QLatin1String(tool.ClassName));
  if (IsPreviewDesigner()) return;
  // The docks are sized once the window has laid them out (the default
  // sizes go first, queued when they were docked); the saved layout then
  // takes over, and the defaults put every tool window back in its place.
  const std::shared_ptr<TMemIniFile> layout = kbo::MakeOwned<TMemIniFile>();
  CopyDockSection(ini, *layout, *FMainWindow);
  CopyDockSection(ini, *layout, *FCodeDockSite);
  QTimer::singleShot(0, this, [this, layout, defaults] { RestoreDocks(*layout, defaults); });
}

void TkboDesignerForm::RestoreDocks(TCustomIniFile& layout, bool defaults) {
  if (defaults) ArrangeToolWindows();
  ApplyDefaultDockSizes();
  kboRestoreDockSiteState(layout, *FMainWindow);
  kboRestoreDockSiteState(layout, *FCodeDockSite);
  // The watch list stays under the code editor.
  if (FWatchWindow && FCodeDockSite->dockWidgetArea(FWatchWindow) == Qt::NoDockWidgetArea) {
    FWatchWindow->setFloating(false);
    FCodeDockSite->addDockWidget(Qt::BottomDockWidgetArea, FWatchWindow);
  }
}
