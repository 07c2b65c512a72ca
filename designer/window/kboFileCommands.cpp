// The File menu's commands: a new report, opening and saving with the file
// dialogs or the options component's events that take them over, the save
// question before the report is replaced, the recent files above the exit
// command (the settings keep them) and the templates offered for new
// reports. A load or a save that fails leaves the report as it was.
#include "designer/window/kboFileCommands.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include "designer/core/kboDesignerCore.h"
#include "designer/core/kboDesignerSettings.h"
#include "designer/seams/kboDialogOpeners.h"
#include "designer/seams/kboToolWindows.h"
#include "designer/window/kboCommandWiring.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerViews.h"
#include "designer/window/kboObjectsToolbar.h"
#include "designer/workspace/kboDesignerWorkspace.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/io/kboCompressor.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/report/kboReportOptions.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboMessages.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/kernel/kboStringList.h"
#include "platform/ui/kboDialogs.h"
#include "platform/values/kboSysUtils.h"
#include "ui_kboDesignerForm.h"

namespace {

// The options component's extension without its dot; "kbt" without one.
QString OptionsTemplatesExt() {
  const TkboDesigner* options = kboDesignerOptions();
  if (!options) return QStringLiteral("kbt");
  QString ext = options->TemplatesExt;
  if (ext.size() > 1 && ext.startsWith(u'.')) ext.remove(0, 1);
  return ext;
}
template <class T>
T* CreateNamed(TkboComponent* owner, const QString& name) {
  T* component = kbo::Create<T>(owner);
  component->SetName(name);
  return component;
}

template <class T>
T* CreateBand(TkboPage* page, const QString& name, double top, double height) {
  T* band = CreateNamed<T>(page, name);
  band->SetTop(top);
  band->SetHeight(height);
  return band;
}

// The report filter, and the compressed one when a compressor can write it.
QString ReportFilter() {
  QString filter = kboResources().Get(QStringLiteral("dsRepFilter"));
  if (kboCompressorClass) filter += u'|' + kboResources().Get(QStringLiteral("dsComprRepFilter"));
  return filter;
}

// Blanks and control characters at the ends of the lines go; true when
// any went.
bool TrimLineEnds(TStrings& lines) {
  bool trimmed = false;
  for (int i = 0; i < lines.Count(); ++i) {
    const QString line = lines[i];
    qsizetype end = line.size();
    while (end > 0 && line[end - 1] < u'!') --end;
    if (end == line.size()) continue;
    lines.Put(i, line.left(end));
    trimmed = true;
  }
  return trimmed;
}

// The Tag of the recent files' menu items.
constexpr int RecentFileTag = 100;

}  // namespace

TkboFileCommands::TkboFileCommands(TkboDesignerCore& core, TkboDesignerViews& views)
    : FCore(core),
      FViews(views),
      FTemplatesExt(OptionsTemplatesExt()),
      FRecentFiles(kbo::MakeOwned<TStringList>()) {}

TkboFileCommands::~TkboFileCommands() = default;

void TkboFileCommands::NewReport() {
  if (!CanReplaceReport(drDontCreateReport) || !CheckModified(true)) return;
  const double h = kboDefaultBandHeight(FCore.Units());
  TkboWorkspaceModel& model = FViews.Workspace()->Model();
  const double ch = model.BandCaptionHeight();
  model.SetInsertion(nullptr, 0, 0, 0);
  FViews.RunLocked([&] {
    TkboReport* report = FCore.Report();
    report->Clear();
    report->SetFileName(QString());
    CreateNamed<TkboDataPage>(report, QStringLiteral("Data"));
    auto* page = CreateNamed<TkboReportPage>(report, QStringLiteral("Page1"));
    SetReportDefaults();
    CreateBand<TkboReportTitle>(page, QStringLiteral("ReportTitle1"), ch, h);
    CreateBand<TkboMasterData>(page, QStringLiteral("MasterData1"), 2 * ch + 2 * h, h);
    auto* footer = CreateBand<TkboPageFooter>(page, QStringLiteral("PageFooter1"), 3 * ch + 4 * h, h);
    // The page number 2 cm wide, ending at the right margin.
    auto* memo = CreateNamed<TkboMemoView>(footer, QStringLiteral("Memo1"));
    const double left = (page->PaperWidth() - page->LeftMargin - page->RightMargin - 20) * kboMillimetre;
    memo->SetBounds(left, 0, 20 * kboMillimetre, 5 * kboMillimetre);
    memo->SetHAlign(haRight);
    memo->SetText(QStringLiteral("[Page#]"));
    FViews.Designer().ReloadPages(-2);
  });
  // The last report's breakpoints would stop the new script on other lines.
  if (TkboCustomSyntaxMemo* code = FViews.CodeWindow()) code->ClearLineMarks();
  ForgetWatches();
  FViews.UpdateCaption();
  // The undo history stays: undo brings the previous report back.
  FViews.Designer().SetModified(false);
}

// The watches read the names of the last report's script.
void TkboFileCommands::ForgetWatches() {
  if (TkboCustomWatchWindow* watches = FViews.WatchWindow()) {
    watches->Watches().Clear();
    watches->UpdateWatches();
  }
}

void TkboFileCommands::SetReportDefaults() {
  const TkboDesigner* options = kboDesignerOptions();
  const QString language = options ? options->DefaultScriptLanguage : QStringLiteral("PascalScript");
  TkboReport* report = FCore.Report();
  report->SetScriptLanguage(language);
  TStringList script;
  if (const auto& emptyScript = kboToolFactories().EmptyScript) emptyScript(script, language);
  if (TkboCustomSyntaxMemo* code = FViews.CodeWindow()) {
    code->SetLines(script);
    code->SetSyntax(language);
  }
  FViews.Form().LangCB->setCurrentIndex(FViews.Form().LangCB->findText(language));
  report->SetScriptText(&script);
  // Page 1: the first report page, after the data page.
  auto* page = report->PagesCount() > 1 ? kbo::As<TkboReportPage>(report->Pages(1)) : nullptr;
  if (!page) return;
  if (!options) {
    page->SetDefaults();
    return;
  }
  page->LeftMargin = options->DefaultLeftMargin;
  page->BottomMargin = options->DefaultBottomMargin;
  page->RightMargin = options->DefaultRightMargin;
  page->TopMargin = options->DefaultTopMargin;
  page->SetPaperSize(options->DefaultPaperSize);
  page->SetOrientation(options->DefaultOrientation);
}

bool TkboFileCommands::CheckModified(bool callEvents) {
  if (!FViews.Designer().Modified()) return true;
  switch (FViews.AskSaveChanges()) {
    case mrYes:
      return SaveFile(false, callEvents);
    case mrNo:
      return true;
    default:
      return false;
  }
}

bool TkboFileCommands::LoadReportFile(const QString& fileName) {
  TkboReport* report = FCore.Report();
  const QString previous = report->FileName();
  // A load that fails shows its own errors and gives the report back the
  // name it had, so the name tells whether the report holds the file.
  report->SetFileName(QString());
  bool loaded = false;
  kboGuarded([&] {
    // A template that is there but did not load showed its own errors.
    if (report->LoadFromFile(fileName))
      loaded = report->FileName() == fileName;
    else if (!QFileInfo(fileName).isFile())
      kboErrorMsg(kboResources().Get(QStringLiteral("dsCantLoad")));
  });
  if (!loaded) report->SetFileName(previous);
  return loaded;
}

void TkboFileCommands::OpenFile(const QString& fileName, bool callEvents) {
  // Errors of the load are shown as message boxes, whatever the report's
  // silent mode; it comes back on every way out.
  TkboEngineOptions* engine = FCore.Report()->EngineOptions();
  const TkboSilentMode silentMode = engine->NewSilentMode();
  engine->SetNewSilentMode(simMessageBoxes);
  const kbo::ScopeGuard restore([&] { FCore.Report()->EngineOptions()->SetNewSilentMode(silentMode); });
  const TkboDesigner* options = kboDesignerOptions();
  QString name = fileName;
  if (name.isEmpty() && callEvents && options && options->OnLoadReport) {
    FViews.RunLocked([&] {
      if (options->OnLoadReport(FCore.Report()))
        FViews.Designer().ReloadReport();
      else
        FViews.Designer().ReloadPages(-2);
    });
    return;
  }
  if (name.isEmpty()) {
    // Its filter is the interface language's (Localize).
    if (options) FOpenDialog->SetInitialDir(options->OpenDir);
    FOpenDialog->SetDefaultExt(FTemplatesExt);
    if (!FOpenDialog->Execute()) return;
    name = FOpenDialog->FileName();
  }
  if (!CheckModified(callEvents)) return;
  const int pageIndex = FCore.PageIndex();
  FViews.RunLocked([&] {
    if (!fileName.isEmpty() && callEvents && options && options->OnLoadRecentReport) {
      if (options->OnLoadRecentReport(FCore.Report(), name))
        FViews.Designer().ReloadReport();
      else
        FViews.Designer().ReloadPages(-2);
    } else if (LoadReportFile(name)) {
      FViews.Designer().ReloadReport();
      ForgetWatches();
    } else {
      // The report is as it was: its page again, modified state and undo
      // history kept.
      FViews.Designer().ReloadPages(pageIndex);
    }
  });
}

bool TkboFileCommands::SaveFile(bool saveAs, bool callEvents) {
  TkboReport* report = FCore.Report();
  // The editor shows the script as it is saved.
  TStringList script;
  TkboCustomSyntaxMemo* code = FViews.CodeWindow();
  script.Assign(code ? &code->GetLines() : report->GetScriptText());
  if (TrimLineEnds(script) && code) code->SetLines(script);
  report->SetScriptText(&script);
  TkboReportOptions* reportOptions = report->ReportOptions();
  const TDateTime lastChange = reportOptions->LastChange;
  reportOptions->LastChange = Now();
  const TkboDesigner* options = kboDesignerOptions();
  if (callEvents && options && options->OnSaveReport) {
    // The application saves; false says it did not.
    if (!options->OnSaveReport(report, saveAs)) return false;
    UpdateRecentFiles(report->FileName());
    FViews.UpdateCaption();
    FViews.Designer().SetModified(false);
    return true;
  }
  // The name, the form and the time of change are the file's: a save that
  // does not happen leaves the report with those it had, so that the next
  // Save writes the file it came from, as it was.
  bool saved = false;
  const kbo::ScopeGuard keep([report, reportOptions, &saved, lastChange, name = report->FileName(),
                              compressed = reportOptions->Compressed] {
    if (saved) return;
    report->SetFileName(name);
    reportOptions->Compressed = compressed;
    reportOptions->LastChange = lastChange;
  });
  // Parts of the file the read left out would go if the report were written
  // over it: the user chooses where it goes, the same file included.
  if (!saveAs && !report->FileName().isEmpty() && report->ReadPartly()) {
    kboInfoMsg(QStringLiteral("%1 holds parts that could not be read when it was opened. Saved over, it "
                              "would lose them: choose where to save the report.")
                   .arg(QFileInfo(report->FileName()).fileName()));
    saveAs = true;
  }
  if (saveAs || report->FileName().isEmpty()) {
    FSaveDialog->SetDefaultExt(FTemplatesExt);
    FSaveDialog->SetFilter(ReportFilter());
    FSaveDialog->SetFilterIndex(reportOptions->Compressed && kboCompressorClass ? 2 : 1);
    // A named report proposes its own file, as the viewer's Save does; an
    // unnamed one no name (not the last one chosen).
    if (const QString current = report->FileName(); !current.isEmpty()) {
      const QFileInfo file(current);
      FSaveDialog->SetInitialDir(file.absolutePath());
      FSaveDialog->SetFileName(file.absoluteFilePath());
    } else {
      if (options) FSaveDialog->SetInitialDir(options->SaveDir);
      FSaveDialog->SetFileName(QString());
    }
    if (FSaveDialog->Execute()) {
      // Without a compressor the report keeps the flag it has.
      if (kboCompressorClass) reportOptions->Compressed = FSaveDialog->FilterIndex() == 2;
      report->SetFileName(FSaveDialog->FileName());
      report->SaveToFile(report->FileName());
      saved = true;
    }
  } else {
    report->SaveToFile(report->FileName());
    saved = true;
  }
  UpdateRecentFiles(report->FileName());
  FViews.UpdateCaption();
  if (saved) FViews.Designer().SetModified(false);
  return saved;
}

// A prepared page is designed inside its report: nothing may replace it.
bool TkboFileCommands::CanReplaceReport(TkboDesignerRestriction restriction) const {
  return !FCore.IsPreviewDesigner() && kboIsOperationAllowed(restriction);
}

void TkboFileCommands::Connect() {
  TkboActionTable& actions = FViews.Commands().Actions();
  actions.Make(FViews.MainWindow(), &FViews.Designer(),
               {// The new-item dialog once it is installed; until then a new report.
                {.Id = cmNewItem,
                 .Name = "NewItemCmd",
                 .CaptionKey = 2418,
                 .Glyph = 5,
                 .Handler =
                     [this] {
                       if (!CanReplaceReport(drDontCreateReport)) return;
                       if (kboDialogAvailable(TkboDesignerDialog::ddNewItem))
                         kboOpenDialog(TkboDesignerDialog::ddNewItem, FViews.Designer());
                       else
                         NewReport();
                     }},
                {.Id = cmNewReport,
                 .Name = "NewReportCmd",
                 .CaptionKey = 2419,
                 .Glyph = 3,
                 .Handler = [this] { NewReport(); }},
                {.Id = cmOpen,
                 .Name = "OpenCmd",
                 .CaptionKey = 2422,
                 .Glyph = 1,
                 .Shortcut = QKeySequence(Qt::CTRL | Qt::Key_O),
                 .Handler =
                     [this] {
                       if (CanReplaceReport(drDontLoadReport)) OpenFile(QString(), true);
                     }},
                {.Id = cmSave,
                 .Name = "SaveCmd",
                 .CaptionKey = 2423,
                 .Glyph = 2,
                 .Shortcut = QKeySequence(Qt::CTRL | Qt::Key_S),
                 .Handler =
                     [this] {
                       if (kboIsOperationAllowed(drDontSaveReport)) SaveFile(false, true);
                     }},
                {.Id = cmSaveAs,
                 .Name = "SaveAsCmd",
                 .CaptionKey = 2424,
                 .Glyph = 87,
                 .Handler =
                     [this] {
                       if (kboIsOperationAllowed(drDontSaveReport)) SaveFile(true, true);
                     }},
                {.Id = cmRecentFilesTop, .Name = "SepMI11"},
                {.Id = cmRecentFilesEnd, .Name = "SepMI4"}});
  actions.Action(cmRecentFilesTop)->setVisible(false);
  if (FCore.IsPreviewDesigner())
    for (const TkboCommandId id : {cmNewReport, cmNewItem, cmOpen}) actions.Action(id)->setEnabled(false);
}

void TkboFileCommands::SetRecentFiles(const QStringList& files) {
  FRecentFiles->Clear();
  FRecentFiles->AddStrings(files.mid(qMax(0, files.size() - TkboDesignerSettings::MaxRecentFiles)));
  UpdateRecentFiles(QString());
}

void TkboFileCommands::UpdateRecentFiles(const QString& fileName) {
  TStringList& recent = *FRecentFiles;
  if (!fileName.isEmpty()) {
    if (const int at = recent.IndexOf(fileName); at >= 0) recent.Delete(at);
    recent.Add(fileName);
    while (recent.Count() > TkboDesignerSettings::MaxRecentFiles) recent.Delete(0);
  }
  QMenu* menu = FViews.Form().FileMenu;
  FViews.Commands().Action(cmRecentFilesTop)->setVisible(recent.Count() > 0);
  for (QAction* item : menu->actions())
    if (item->property("Tag").toInt() == RecentFileTag) {
      // The item may be the one whose click runs this.
      menu->removeAction(item);
      item->deleteLater();
    }
  // The list is kept, and saved, even while it is not shown.
  if (!kboIsOperationAllowed(drDontShowRecentFiles)) return;
  for (int i = recent.Count() - 1; i >= 0; --i) {
    const QString name = recent[i];
    auto* item = new QAction(QString(name).replace(u'&', QStringLiteral("&&")), menu);
    item->setProperty("Tag", RecentFileTag);
    item->setData(name);
    kboOnTriggered(item, &FViews.Designer(), [this, name] {
      if (CanReplaceReport(drDontLoadReport)) OpenFile(name, true);
    });
    menu->insertAction(FViews.Commands().Action(cmRecentFilesEnd), item);
  }
}

void TkboFileCommands::GetTemplateList(TStrings* list) {
  list->Clear();
  if (const TkboDesigner* options = kboDesignerOptions(); options && options->OnGetTemplateList) {
    options->OnGetTemplateList(list);
    return;
  }
  QString folder = FTemplateFolder.trimmed();
  if (folder.isEmpty() || folder == QStringLiteral(".")) folder = FCore.Report()->GetApplicationFolder();
  if (!folder.endsWith(u'/')) folder += u'/';
  // By name, so that the list reads the same on every run.
  const QStringList names = QDir(folder).entryList({QStringLiteral("*.") + FTemplatesExt},
                                                   QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  for (const QString& name : names) list->Add(folder + name);
}
