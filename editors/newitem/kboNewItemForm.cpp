/*
 * Lists the registered wizards and the report templates, and makes a report from the chosen entry.
 * FormShow gives each list entry its index in the wizard registry or in FTemplates. Execute, which
 * runs once the dialog has closed with OK, reads that index back from the list on the open tab and
 * hands over to RunWizard or LoadTemplate, which work on the designer's report.
 */
#include "editors/newitem/kboNewItemForm.h"

#include <QDir>
#include <QFileInfo>

#include "designer/dialogs/kboDialogBase.h"
#include "designer/seams/kboDesignerServices.h"
#include "editors/wizard/kboNewReport.h"
#include "editors/wizard/kboStdWizardReport.h"
#include "model/bases/kboCustomWizard.h"
#include "model/bases/kboRegistries.h"
#include "model/report/kboReport.h"
#include "model/util/kboMessages.h"
#include "model/util/kboRes.h"
#include "platform/graphics/kboPicture.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/ui/kboDialogs.h"

namespace {

constexpr TkboCaption NewItemCaptions[] = {
    {"", "5300"},          {"ItemsTab", "5301"}, {"TemplateTab", "5302"},
    {"InheritCB", "5303"}, {"OkB", "1"},         {"CancelB", "2"},
};

// The image of the template entries in the wizard images.
constexpr int TemplateImage = 5;

// An index outside the image list, such as the -1 of a wizard without a picture, gives an empty
// icon.
QIcon WizardIcon(int index) {
  TImageList& images = kboResources().WizardButtonImages();
  return index >= 0 && index < images.Count() ? QIcon(images.Pixmap(index)) : QIcon();
}

// The description a wizard gives; its class name when it cannot be made.
QString WizardCaption(const kbo::ClassInfo& cls, TkboCustomDesigner& designer) {
  // The description can be asked only of a live wizard, so one is made for the question and freed
  // again. An exception is caught here so that one failing wizard does not keep the others from
  // being listed.
  try {
    const kbo::Owned<TkboCustomWizard> wizard(TkboCustomWizard::Create(cls, &designer));
    if (wizard) return wizard->GetDescription();
  } catch (const std::exception&) {
  }
  return cls.Name();
}

}  // namespace

TkboNewItemForm::TkboNewItemForm(TkboCustomDesigner& designer, QWidget* parent)
    : QDialog(parent ? parent : kboDialogParent(&designer)), FDesigner(designer) {
  setupUi(this);
  kboSetupDialog(*this, NewItemCaptions);
  // Set before the list is filled, so the templates are already in order when FormShow numbers
  // them.
  FTemplates.SetSorted(true);
  connect(OkB, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(CancelB, &QPushButton::clicked, this, [this] { done(mrCancel); });
  // A double click on an entry of either list counts as OK.
  for (QListWidget* list : {ItemsLV, TemplateLV})
    connect(list, &QListWidget::itemDoubleClicked, this, [this] { done(mrOk); });
}

void TkboNewItemForm::FormShow() {
  TkboWizardCollection& wizards = kboWizards();
  ItemsLV->clear();
  for (int i = 0; i < wizards.Count(); ++i) {
    TkboWizardItem* item = wizards.Items(i);
    // The picture meant for lists comes first; the button's picture stands in when there is none.
    TBitmap* bitmap = item->ListBitmap ? item->ListBitmap : item->ButtonBitmap;
    // An index of -1 means the picture was not added yet. The new one is the last in the list, so
    // with 8 images after adding it gets index 7. The index is kept in the registry item, so the
    // next showing reuses it.
    if (item->ImageIndex == -1 && bitmap) {
      kboResources().SetWizardButtonImages(bitmap->Image(), false);
      item->ImageIndex = kboResources().WizardButtonImages().Count() - 1;
    }
    auto* entry =
        new QListWidgetItem(WizardIcon(item->ImageIndex), WizardCaption(*item->ClassRef, FDesigner));
    entry->setData(Qt::UserRole, i);
    ItemsLV->addItem(entry);
  }
  FTemplates.Clear();
  // Without designer services the template page stays empty.
  if (TkboDesignerServices* services = kboDesignerServices(&FDesigner))
    services->GetTemplateList(&FTemplates);
  TemplateLV->clear();
  for (int i = 0; i < FTemplates.Count(); ++i) {
    // The entry shows the bare file name; its index leads back to the full entry in FTemplates,
    // which is what gets loaded.
    auto* entry = new QListWidgetItem(WizardIcon(TemplateImage), QFileInfo(FTemplates[i]).fileName());
    entry->setData(Qt::UserRole, i);
    TemplateLV->addItem(entry);
  }
}

bool TkboNewItemForm::Execute() {
  if (Pages->currentWidget() == ItemsTab) {
    const QListWidgetItem* item = ItemsLV->currentItem();
    // Qt can have a current item that is not selected, so both are tested. The order matters:
    // RunWizard starts only when an entry is really chosen.
    return item && item->isSelected() && RunWizard(item->data(Qt::UserRole).toInt());
  }
  const QListWidgetItem* item = TemplateLV->currentItem();
  if (!item || !item->isSelected()) return false;
  return LoadTemplate(FTemplates[item->data(Qt::UserRole).toInt()]);
}

bool TkboNewItemForm::RunWizard(int index) {
  // The registry may have changed while the dialog was open.
  if (index < 0 || index >= kboWizards().Count()) return false;
  const kbo::Owned<TkboCustomWizard> wizard(
      TkboCustomWizard::Create(*kboWizards().Items(index)->ClassRef, &FDesigner));
  // A wizard that cannot be made, or whose Execute gives false, does not mark the report as
  // modified.
  if (!wizard || !wizard->Execute()) return false;
  FDesigner.SetModified(true);
  return true;
}

bool TkboNewItemForm::LoadTemplate(const QString& fileName) {
  // Asked before anything is cleared, so a refusal leaves the present report whole.
  if (!kboMayReplaceReport(FDesigner)) return false;
  TkboReport& report = *FDesigner.Report();
  const bool inherit = InheritCB->isChecked();
  kboRebuildReport(FDesigner, [&] {
    // Empties the file name when this block ends, by an exception too, so the new report does not
    // keep the template's name and a later save is not aimed at the template.
    const kbo::ScopeGuard unnamed([&] { report.SetFileName(QString()); });
    report.Clear();
    // Needed besides the guard, which acts only at the end: InheritFrom below has to find the
    // report unnamed.
    report.SetFileName(QString());
    if (inherit) {
      // The parent is named from the folder an unnamed report reads it
      // from; one the report refuses leaves a plain new report.
      report.InheritFrom(fileName);
      if (!report.ParentReportObject()) {
        kboMakeEmptyReport(report, false);
        kboErrorMsg(kboResources().Get(QStringLiteral("dsCantLoad")) + u' ' + fileName);
      }
    } else if (report.OnLoadTemplate) {
      // A handler set by the program loads the template in place of LoadFromFile.
      report.OnLoadTemplate(&report, fileName);
    } else {
      report.LoadFromFile(fileName);
    }
  });
  // Also true when the parent was refused, because the old report has been replaced by an empty
  // one by then.
  return true;
}

bool kboOpenNewItemForm(TkboCustomDesigner& designer, TObject*) {
  TkboNewItemForm dialog(designer);
  dialog.FormShow();
  // The form object outlives its window here, so Execute can still read the lists, the open tab
  // and the inherit box.
  return kboShowDialog(dialog) == mrOk && dialog.Execute();
}
