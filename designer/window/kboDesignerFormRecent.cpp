// The File menu: its commands, the recent files above the exit command (the
// settings keep them) and the templates offered for new reports.
#include <QAction>
#include <QDir>
#include <QMenu>

#include "designer/seams/kboDialogOpeners.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboDesignerSettings.h"
#include "model/report/kboReport.h"
#include "model/util/kboErrorGuard.h"
#include "platform/kernel/kboStringList.h"
#include "ui_kboDesignerForm.h"

namespace {

// The Tag of the recent files' menu items.
constexpr int RecentFileTag = 100;

}  // namespace

// A prepared page is designed inside its report: nothing may replace it.
bool TkboDesignerForm::CanReplaceReport(TkboDesignerRestriction restriction) const {
  return !IsPreviewDesigner() && IsOperationAllowed(restriction);
}

void TkboDesignerForm::ConnectFileCommands() {
  Ui::TkboDesignerForm& ui = *FUi;
  const auto on = [this](QAction* action, std::function<void()> run) {
    QObject::connect(action, &QAction::triggered, this, kboGuardedSlot(std::move(run)));
  };
  on(ui.NewReportCmd, [this] { NewReport(); });
  // The new-item dialog once it is installed; until then a new report.
  on(ui.NewItemCmd, [this] {
    if (!CanReplaceReport(drDontCreateReport)) return;
    if (kboDialogAvailable(TkboDesignerDialog::ddNewItem))
      kboOpenDialog(TkboDesignerDialog::ddNewItem, *this);
    else
      NewReport();
  });
  on(ui.OpenCmd, [this] {
    if (CanReplaceReport(drDontLoadReport)) OpenFile(QString(), true);
  });
  on(ui.SaveCmd, [this] {
    if (IsOperationAllowed(drDontSaveReport)) SaveFile(false, true);
  });
  on(ui.SaveAsCmd, [this] {
    if (IsOperationAllowed(drDontSaveReport)) SaveFile(true, true);
  });
  on(ui.ExitCmd, [this] { close(); });
  if (IsPreviewDesigner())
    for (QAction* action : {ui.NewReportCmd, ui.NewItemCmd, ui.OpenCmd}) action->setEnabled(false);
}

void TkboDesignerForm::UpdateRecentFiles(const QString& fileName) {
  if (!FRecentFiles) return;  // not shown yet
  TStringList& recent = *FRecentFiles;
  if (!fileName.isEmpty()) {
    if (const int at = recent.IndexOf(fileName); at >= 0) recent.Delete(at);
    recent.Add(fileName);
    while (recent.Count() > TkboDesignerSettings::MaxRecentFiles) recent.Delete(0);
  }
  Ui::TkboDesignerForm& ui = *FUi;
  ui.SepMI11->setVisible(recent.Count() > 0);
  for (QAction* item : ui.FileMenu->actions())
    if (item->property("Tag").toInt() == RecentFileTag) {
      // The item may be the one whose click runs this.
      ui.FileMenu->removeAction(item);
      item->deleteLater();
    }
  // The list is kept, and saved, even while it is not shown.
  if (!IsOperationAllowed(drDontShowRecentFiles)) return;
  for (int i = recent.Count() - 1; i >= 0; --i) {
    const QString name = recent[i];
    auto* item = new QAction(QString(name).replace(u'&', QStringLiteral("&&")), ui.FileMenu);
    item->setProperty("Tag", RecentFileTag);
    item->setData(name);
    QObject::connect(item, &QAction::triggered, this, kboGuardedSlot([this, name] {
                       if (CanReplaceReport(drDontLoadReport)) OpenFile(name, true);
                     }));
    ui.FileMenu->insertAction(ui.SepMI4, item);
  }
}

void TkboDesignerForm::GetTemplateList(TStrings* list) {
  list->Clear();
  if (const TkboDesigner* options = kboDesignerOptions(); options && options->OnGetTemplateList) {
    options->OnGetTemplateList(list);
    return;
  }
  QString folder = TemplateDir.trimmed();
  if (folder.isEmpty() || folder == QStringLiteral(".")) folder = Report()->GetApplicationFolder();
  if (!folder.endsWith(u'/')) folder += u'/';
  // By name, so that the list reads the same on every run.
  const QStringList names = QDir(folder).entryList({QStringLiteral("*.") + TemplatesExt},
                                                   QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  for (const QString& name : names) list->Add(folder + name);
}
