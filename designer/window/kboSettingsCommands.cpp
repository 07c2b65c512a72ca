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
#include <QToolBar>
#include <iterator>
#include <memory>

#include "designer/core/kboDesignerCore.h"
#include "designer/core/kboDesignerSettings.h"
#include "designer/dialogs/kboDialogBase.h"
#include "designer/seams/kboToolWindows.h"
#include "designer/window/kboCodeCommands.h"
#include "designer/window/kboCommandWiring.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerViews.h"
#include "designer/window/kboDisplayCommands.h"
#include "designer/window/kboFileCommands.h"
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

const QString kLanguageValue = QStringLiteral("Language");
constexpr int LanguageMenuCaption = 2475;
// The hints of the object toolbar's fixed buttons (Tag 1000), which lead it:
// select, hand, zoom, text, format painter and band.
constexpr int FixedButtonHints = 2372;
constexpr int FixedButtonTag = 1000;
constexpr int FixedButtonCount = 6;

// The window's texts, in the order they are applied.
constexpr TkboCaption LocalizeTable[] = {
    {"OpenScriptB", "2300", true},
    {"SaveScriptB", "2301", true},
    {"RunScriptB", "2302", true},
    {"StepScriptB", "2303", true},
    {"StopScriptB", "2304", true},
    {"EvaluateB", "2305", true},
    {"LangL", "2306"},
    {"AlignTB", "2307"},
    {"AlignLeftsB", "2308", true},
    {"AlignHorzCentersB", "2309", true},
    {"AlignRightsB", "2310", true},
    {"AlignTopsB", "2311", true},
    {"AlignVertCentersB", "2312", true},
    {"AlignBottomsB", "2313", true},
    {"SpaceHorzB", "2314", true},
    {"SpaceVertB", "2315", true},
    {"CenterHorzB", "2316", true},
    {"CenterVertB", "2317", true},
    {"SameWidthB", "2318", true},
    {"SameHeightB", "2319", true},
    {"TextTB", "2320"},
    {"StyleCB", "2321", true},
    {"FontNameCB", "2322", true},
    {"FontSizeCB", "2323", true},
    {"BoldB", "2324", true},
    {"ItalicB", "2325", true},
    {"UnderlineB", "2326", true},
    {"FontColorB", "2327", true},
    {"HighlightB", "2328", true},
    {"RotateB", "2329", true},
    {"TextAlignLeftB", "2330", true},
    {"TextAlignCenterB", "2331", true},
    {"TextAlignRightB", "2332", true},
    {"TextAlignBlockB", "2333", true},
    {"TextAlignTopB", "2334", true},
    {"TextAlignMiddleB", "2335", true},
    {"TextAlignBottomB", "2336", true},
    {"FrameTB", "2337"},
    {"FrameTopB", "2338", true},
    {"FrameBottomB", "2339", true},
    {"FrameLeftB", "2340", true},
    {"FrameRightB", "2341", true},
    {"FrameAllB", "2342", true},
    {"FrameNoB", "2343", true},
    {"FrameEditB", "2344", true},
    {"FillColorB", "2345", true},
    {"FillEditB", "2479", true},
    {"FrameColorB", "2346", true},
    {"FrameStyleB", "2347", true},
    {"FrameWidthCB", "2348", true},
    {"StandardTB", "2349"},
    {"ShowGridB", "2367", true},
    {"AlignToGridB", "2368", true},
    {"SetToGridB", "2369", true},
    {"ScaleCB", "2370", true},
    {"ExtraToolsTB", "2371"},
    {"FileMenu", "2378"},
    {"EditMenu", "2379"},
    {"FindCmd", "2380"},
    {"FindNextCmd", "2381"},
    {"ReplaceCmd", "2382"},
    {"ReportMenu", "2383"},
    {"ReportDataCmd", "2384"},
    {"ReportOptionsCmd", "2385"},
    {"ReportStylesCmd", "2386"},
    {"ViewMenu", "2387"},
    {"StandardTBCmd", "2389"},
    {"TextTBCmd", "2390"},
    {"FrameTBCmd", "2391"},
    {"AlignTBCmd", "2392"},
    {"ExtraTBCmd", "2393"},
    {"InspectorTBCmd", "2394"},
    {"DataTreeTBCmd", "2395"},
    {"ReportTreeTBCmd", "2396"},
    {"ShowRulersCmd", "2397"},
    {"ShowGuidesCmd", "2398"},
    {"DeleteGuidesCmd", "2399"},
    {"OptionsCmd", "2400"},
    {"HelpMenu", "2401"},
    {"HelpContentsCmd", "2402"},
    {"AboutCmd", "2403"},
    {"TabOrderMI", "2404"},
    {"SelectAllOfTypeMI", "6300"},
    {"SelectAllOfTypeOnPageMI", "6301"},
    {"RevertInheritedMI", "6302"},
    {"RevertInheritedChildMI", "6303"},
    {"UndoCmd", "2405"},
    {"RedoCmd", "2406"},
    {"CutCmd", "2407"},
    {"CopyCmd", "2408"},
    {"PasteCmd", "2409"},
    {"GroupCmd", "2410"},
    {"UngroupCmd", "2411"},
    {"DeleteCmd", "2412"},
    {"DeletePageCmd", "2413"},
    {"SelectAllCmd", "2414"},
    {"EditCmd", "2415"},
    {"BringToFrontCmd", "2416"},
    {"SendToBackCmd", "2417"},
    {"NewItemCmd", "2418"},
    {"NewReportCmd", "2419"},
    {"NewPageCmd", "2420"},
    {"NewDialogCmd", "2421"},
    {"OpenCmd", "2422"},
    {"SaveCmd", "2423"},
    {"SaveAsCmd", "2424"},
    {"VariablesCmd", "2425"},
    {"PageSettingsCmd", "2426"},
    {"PreviewCmd", "2427"},
    {"ExitCmd", "2428"},
    {"ReportTitleMI", "2429"},
    {"ReportSummaryMI", "2430"},
    {"PageHeaderMI", "2431"},
    {"PageFooterMI", "2432"},
    {"HeaderMI", "2433"},
    {"FooterMI", "2434"},
    {"MasterDataMI", "2435"},
    {"DetailDataMI", "2436"},
    {"SubdetailDataMI", "2437"},
    {"Data4levelMI", "2438"},
    {"Data5levelMI", "2439"},
    {"Data6levelMI", "2440"},
    {"GroupHeaderMI", "2441"},
    {"GroupFooterMI", "2442"},
    {"ChildMI", "2443"},
    {"ColumnHeaderMI", "2444"},
    {"ColumnFooterMI", "2445"},
    {"OverlayMI", "2446"},
    {"VerticalbandsMI", "2447"},
    {"HeaderMI1", "2448"},
    {"FooterMI1", "2449"},
    {"MasterDataMI1", "2450"},
    {"DetailDataMI1", "2451"},
    {"SubdetailDataMI1", "2452"},
    {"GroupHeaderMI1", "2453"},
    {"GroupFooterMI1", "2454"},
    {"ChildMI1", "2455"},
    {"R0MI", "2456"},
    {"R45MI", "2457"},
    {"R90MI", "2458"},
    {"R180MI", "2459"},
    {"R270MI", "2460"},
    {"FontB", "2461", true},
    {"BoldMI", "2462"},
    {"ItalicMI", "2463"},
    {"UnderlineMI", "2464"},
    {"SuperScriptMI", "2465"},
    {"SubScriptMI", "2466"},
    {"CondensedMI", "2467"},
    {"WideMI", "2468"},
    {"N12cpiMI", "2469"},
    {"N15cpiMI", "2470"},
    {"ConnectionsMI", "2474"},
    {"BreakPointB", "2476", true},
    {"RunToCursorB", "2477", true},
    {"AddChildMI", "2478"},
};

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
  if (FViews.WatchWindow()) s.WatchList = FViews.WatchWindow()->Watches().ToQStringList();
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
  const int inspectorWidth =
      ini.ReadInteger(kboInspectorSection(), QStringLiteral("Width"), DefaultInspectorWidth);
  const TkboInspectorSplits splits =
      kboReadInspectorSplits(ini, inspectorWidth > 0 ? inspectorWidth : DefaultInspectorWidth,
                             FViews.Inspector() ? FViews.Inspector()->DefaultSplitPos() : 0);
  if (FViews.Inspector()) {
    FViews.Inspector()->SetSplitPos(splits.SplitPos);
    FViews.Inspector()->SetSplit1Pos(splits.Split1Pos);
  }
  // The core takes them all; the views follow from it.
  FCore.SetSettings(s);
  const TkboDesignerSettings& kept = FCore.Settings();
  FCore.SetUnits(FCore.ReportPageUnits());
  FViews.Commands().File().SetRecentFiles(kept.RecentFiles);
  if (FViews.WatchWindow()) {
    TStrings& watches = FViews.WatchWindow()->Watches();
    watches.Clear();
    // The file keeps the expressions only; they come back enabled.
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

// Controls that other parts of the designer have not made yet are passed
// over; they take their texts when they are made.
QStringList TkboSettingsCommands::Localize() {
  QStringList missing = kboApplyCaptions(FViews.Designer(), LocalizeTable);
  // The object toolbar leads with its fixed buttons, whose hints follow.
  int hint = FixedButtonHints;
  for (QAction* button : FViews.Form().ObjectsTB1->actions()) {
    if (hint == FixedButtonHints + FixedButtonCount) break;
    if (button->property("Tag").toInt() != FixedButtonTag) continue;
    const QString text = kboGet(hint++);
    button->setToolTip(text);
    if (QWidget* widget = FViews.Form().ObjectsTB1->widgetForAction(button)) widget->setToolTip(text);
  }
  LocalizeFilters();
  // Texts the window keeps outside the table.
  for (QObject* object : FViews.Designer().findChildren<QObject*>())
    if (const int key = object->property("CaptionKey").toInt()) {
      const QString text = kboGet(key);
      if (auto* action = qobject_cast<QAction*>(object))
        action->setText(text);
      else if (auto* menu = qobject_cast<QMenu*>(object))
        menu->setTitle(text);
      else if (auto* bar = qobject_cast<QToolBar*>(object))
        bar->setWindowTitle(text);
      else
        object->setProperty("text", text);
    }
  if (FLangMenu) FLangMenu->setTitle(kboGet(LanguageMenuCaption));
  // Texts that other parts set, set again in the new language.
  if (FViews.Workspace()) {
    FViews.Commands().Display().ShowSetting(TkboDesignerSetting::Units);
    FViews.UpdateStyles();
  }
  return missing;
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
