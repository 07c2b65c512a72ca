// The settings and the interface language: the designer's options and its
// window layout in the report's settings file (saved when the window
// closes, read when it shows and when the options dialog restores the
// defaults), the resource texts over the window's controls, the View
// menu's language submenu and the choice kept in the registry store.
#include "designer/window/kboSettingsCommands.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QTimer>
#include <iterator>
#include <memory>

#include "designer/core/kboDesignerCore.h"
#include "designer/core/kboDesignerSettings.h"
#include "designer/dialogs/kboDialogBase.h"
#include "designer/seams/kboToolWindows.h"
#include "designer/window/kboActionTable.h"
#include "designer/window/kboCodeCommands.h"
#include "designer/window/kboCommandWiring.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerViews.h"
#include "designer/window/kboDisplayCommands.h"
#include "designer/window/kboFileCommands.h"
#include "designer/window/kboInsertCommands.h"
#include "designer/workspace/kboDesignerWorkspace.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/report/kboKB2Events.h"
#include "model/report/kboReport.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboRes.h"
#include "platform/io/kboIniFile.h"
#include "platform/io/kboRegistryStore.h"
#include "platform/kernel/kboException.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/kernel/kboStringList.h"
#include "preview/layout/kboDock.h"
#include "ui_kboDesignerForm.h"

namespace {

// Copies the "Dock5." section of Site: the layout is applied once the
// window has placed its docks, after the settings file is gone.
void CopyDockSection(const TCustomIniFile& from, TCustomIniFile& to, const QMainWindow& site) {
  const QString section = QStringLiteral("Dock5.") + site.objectName();
  TStringList keys;
  from.ReadSection(section, keys);
  for (int i = 0; i < keys.Count(); ++i)
    to.WriteString(section, keys[i], from.ReadString(section, keys[i], {}));
}

const QString kLanguageValue = QStringLiteral("Language");
constexpr int LanguageMenuCaption = 2475;

}  // namespace

TkboSettingsCommands::TkboSettingsCommands(TkboDesignerCore& core, TkboDesignerViews& views)
    : FCore(core), FViews(views) {}

// The tool windows' sections are named after their classes, so that a
// renamed window keeps its place; the saved dock layout refers to their
// default component names.
std::vector<TkboSettingsCommands::TToolWindowState> TkboSettingsCommands::ToolWindowStates() const {
  return {{FViews.Inspector(), "TkboObjectInspector", "kboObjectInspector"},
          {FViews.DataTree(), "TkboDataTreeForm", "kboDataTreeForm"},
          {FViews.ReportTree(), "TkboReportTreeForm", "kboReportTreeForm"},
          {FViews.WatchWindow(), "TkboWatchForm", "kboWatchForm"}};
}

// The core keeps the view settings; the lists that their own windows edit
// (recent files, watches) are taken from them as they are now.
TkboDesignerSettings TkboSettingsCommands::CurrentSettings() const {
  TkboDesignerSettings s = FCore.Settings();
  s.RecentFiles = FViews.Commands().File().RecentFiles().ToQStringList();
  if (FViews.WatchWindow()) {
    s.WatchList = FViews.WatchWindow()->Watches().ToQStringList();
    s.WatchReport = FCore.Report()->FileName();
  }
  return s;
}

void TkboSettingsCommands::SaveState() {
  if (FCore.IsPreviewDesigner()) return;
  const kbo::Owned<TIniFile> ini = FCore.Report()->GetIniFile();
  // A folder that cannot be made: no settings this time.
  if (!QDir().mkpath(QFileInfo(ini->FileName()).absolutePath())) return;
  const auto update = kbo::UpdateScope(*ini);
  TkboInspectorSplits splits;
  if (FViews.Inspector()) splits = {FViews.Inspector()->SplitPos(), FViews.Inspector()->Split1Pos()};
  kboWriteInspectorSplits(*ini, splits);
  kboWriteDesignerSettings(*ini, CurrentSettings());
  // A designer inside another window is placed by that window.
  if (FViews.Designer().isWindow()) kboSaveFormState(*ini, FViews.Designer());
  bool defaultNames = true;
  for (const TToolWindowState& tool : ToolWindowStates()) {
    if (!tool.Window) continue;
    kboSaveFormState(*ini, *tool.Window, QLatin1String(tool.ClassName));
    defaultNames = defaultNames && tool.Window->objectName() == QLatin1String(tool.ComponentName);
  }
  // The dock layout names the tool windows; renamed, it would place nothing.
  if (defaultNames) {
    kboSaveDockSiteState(*ini, *FViews.MainWindow());
    kboSaveDockSiteState(*ini, *FViews.CodeDockSite());
  }
}

void TkboSettingsCommands::RestoreState(bool useDefaults, bool formOnly) {
  kbo::Owned<TCustomIniFile> ini = FCore.Report()->GetIniFile();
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

void TkboSettingsCommands::ApplyState(TCustomIniFile& ini, bool formOnly, bool defaults) {
  if (formOnly) {
    if (FViews.Designer().isWindow()) kboRestoreFormState(ini, FViews.Designer());
    return;
  }
  // Read everything first: a value that is no number changes nothing.
  const TkboDesignerSettings s = kboReadDesignerSettings(ini);
  if (TkboCustomInspector* inspector = FViews.Inspector()) {
    // The default layout keeps no width: the inspector has the one it asks
    // for there.
    int width = ini.ReadInteger(kboInspectorSection(), QStringLiteral("Width"), 0);
    if (width <= 0) width = inspector->DefaultWidth();
    const TkboInspectorSplits splits = kboReadInspectorSplits(ini, width, inspector->DefaultSplitPos(width));
    inspector->SetSplitPos(splits.SplitPos);
    inspector->SetSplit1Pos(splits.Split1Pos);
  }
  // The core takes them all; the views follow from it.
  FCore.SetSettings(s);
  const TkboDesignerSettings& kept = FCore.Settings();
  FCore.SetUnits(FCore.ReportPageUnits());
  FViews.Commands().File().SetRecentFiles(kept.RecentFiles);
  if (FViews.WatchWindow()) {
    TStrings& watches = FViews.WatchWindow()->Watches();
    watches.Clear();
    // The file keeps the expressions only; they come back enabled, for the
    // report they were made for.
    if (s.WatchReport == FCore.Report()->FileName())
      for (const QString& expression : s.WatchList) TkboCustomWatchWindow::AddWatch(watches, expression);
    FViews.WatchWindow()->UpdateWatches();
  }
  for (const TToolWindowState& tool : ToolWindowStates())
    if (tool.Window && (tool.Window == FViews.Inspector() || !FCore.IsPreviewDesigner()))
      kboRestoreFormState(ini, *tool.Window, QLatin1String(tool.ClassName));
  if (FCore.IsPreviewDesigner()) return;
  // The docks are sized once the window has laid them out (the default
  // sizes go first, queued when they were docked); the saved layout then
  // takes over, and the defaults put every tool window back in its place.
  const std::shared_ptr<TMemIniFile> layout = kbo::MakeOwned<TMemIniFile>();
  CopyDockSection(ini, *layout, *FViews.MainWindow());
  CopyDockSection(ini, *layout, *FViews.CodeDockSite());
  QTimer::singleShot(0, &FViews.Designer(), [this, layout, defaults] { RestoreDocks(*layout, defaults); });
}

void TkboSettingsCommands::RestoreDocks(TCustomIniFile& layout, bool defaults) {
  if (defaults) FViews.ArrangeToolWindows();
  FViews.ApplyDefaultDockSizes();
  kboRestoreDockSiteState(layout, *FViews.MainWindow());
  kboRestoreDockSiteState(layout, *FViews.CodeDockSite());
  // The watch list stays under the code editor.
  if (FViews.WatchWindow() &&
      FViews.CodeDockSite()->dockWidgetArea(FViews.WatchWindow()) == Qt::NoDockWidgetArea) {
    FViews.WatchWindow()->setFloating(false);
    FViews.CodeDockSite()->addDockWidget(Qt::BottomDockWidgetArea, FViews.WatchWindow());
  }
}

const QString& TkboSettingsCommands::LanguageRegKey() {
  static const QString key = QStringLiteral("\\Software\\Tervane\\Resources");
  return key;
}

// Every control carries the keys of its texts from where it was made, so a
// control made after the last call takes them at the next.
void TkboSettingsCommands::Localize() {
  LocalizeFilters();
  for (QObject* object : FViews.Designer().findChildren<QObject*>()) {
    if (const int key = object->property(kboCaptionKeyProperty).toInt()) kboSetCaption(*object, kboGet(key));
    // A tool bar's button follows its action's tool tip.
    if (const int key = object->property(kboHintKeyProperty).toInt())
      object->setProperty("toolTip", kboGet(key));
  }
  // Texts that other parts set, set again in the new language.
  FViews.Commands().Insert().LocalizeObjectButtons();
  if (FViews.Workspace()) {
    FViews.Commands().Display().ShowSetting(TkboDesignerSetting::Units);
    FViews.UpdateStyles();
  }
}

void TkboSettingsCommands::LocalizeFilters() {
  QString filter = kboGet(2471);
  const TkboKB2Events* older = kboKB2Events();
  if (older && older->LoadFromStream) {
    const QString& e = FViews.Commands().File().TemplatesExt();
    filter = QStringLiteral("Report (*.") + e + QStringLiteral(", ") + older->Filter +
             QStringLiteral(")|*.") + e + u';' + older->Filter;
  }
  FViews.Commands().File().OpenDialog().SetFilter(filter);
  FViews.Commands().Code().LocalizeFilters();
}

void TkboSettingsCommands::CreateLangMenu() {
  const TStringList& languages = kboResources().Languages();
  if (FLangMenu || languages.Count() == 0) return;
  const QString stored = TkboRegistryStore().ReadString(LanguageRegKey(), kLanguageValue, QString());
  FViews.Form().ViewMenu->addSeparator();
  FLangMenu = FViews.Form().ViewMenu->addMenu(kboGet(LanguageMenuCaption));
  FLangMenu->setObjectName(QStringLiteral("LangMenu"));
  FLangMenu->setProperty(kboCaptionKeyProperty, LanguageMenuCaption);
  auto* group = new QActionGroup(FLangMenu);
  QAction* chosen = nullptr;
  for (int i = 0; i < languages.Count(); ++i) {
    const QString name = languages[i];
    QAction* item = FLangMenu->addAction(QString(name).replace(u'&', QStringLiteral("&&")));
    item->setData(name);
    item->setCheckable(true);
    group->addAction(item);
    if (!stored.isEmpty() && name.toUpper() == stored.toUpper()) chosen = item;
    kboOnTriggered(item, &FViews.Designer(), [this, item] { LangSelectClick(item); });
  }
  if (!chosen) return;
  // The remembered language is the one the window speaks; a file that no
  // longer reads leaves the built-in texts.
  try {
    kboResources().LoadFromFile(kboResources().LanguageFile(chosen->data().toString()));
  } catch (const Exception&) {
    return;
  }
  chosen->setChecked(true);
  Localize();
}

// A file that does not read raises before anything changed: the language
// shown stays checked and remembered.
void TkboSettingsCommands::LangSelectClick(QAction* item) {
  const QString name = item->data().toString();
  kboResources().LoadFromFile(kboResources().LanguageFile(name));
  item->setChecked(true);
  Localize();
  TkboRegistryStore().WriteString(LanguageRegKey(), kLanguageValue, name);
}
