/*
 * Copies a report's printing, engine, inheritance and description settings into a dialog and
 * writes them back on OK. Load must run after the constructor and before the dialog is shown; done
 * checks the number of copies and then calls Apply. The templates are reached through the
 * functions in FTemplatesSource, which may be empty, so the form needs no designer services of its
 * own. Printer rows and template rows carry their real value in Qt::UserRole, apart from the text
 * shown. A new template folder takes effect at once, while the other settings wait for OK.
 */
#include "editors/report/kboReportEditor.h"

#include <QFileDialog>
#include <QFileInfo>

#include "designer/seams/kboDesignerServices.h"
#include "editors/common/kboNumberField.h"
#include "editors/picture/kboEditPicture.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPrintOptions.h"
#include "model/report/kboReport.h"
#include "model/report/kboReportOptions.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboRes.h"
#include "pages/printer/kboPrinter.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/ui/kboDialogs.h"
#include "platform/values/kboSysUtils.h"

namespace {

constexpr TkboCaption ReportCaptions[] = {
    {"", "4700"},
    {"GeneralTS", "4701"},
    {"InheritTS", "4728"},
    {"DescriptionTS", "4709"},
    {"ReportSettingsL", "4702"},
    {"CopiesL", "4703"},
    {"CollateCB", "4706"},
    {"GeneralL", "4704"},
    {"DoublePassCB", "4707"},
    {"PrintIfEmptyCB", "4708"},
    {"PasswordL", "4705"},
    {"InheritGB", "4723"},
    {"SelectL", "4724"},
    {"DontChangeRB", "4725"},
    {"DetachRB", "4726"},
    {"InheritRB", "4727"},
    {"PathLB", "4729"},
    {"DescriptionL", "4720"},
    {"NameL", "4710"},
    {"Description1L", "4711"},
    {"PictureL", "4712"},
    {"PictureB", "4722"},
    {"AuthorL", "4713"},
    {"VersionL", "4721"},
    {"MajorL", "4714"},
    {"MinorL", "4715"},
    {"ReleaseL", "4716"},
    {"BuildL", "4717"},
    {"CreatedL", "4718"},
    {"ModifiedL", "4719"},
    {"OkB", "1"},
    {"CancelB", "2"},
};

// Copies are counted in an int; a print of more than this is a typing error.
constexpr TkboNumberRange kCopiesRange{1, 99999};

}  // namespace

// The designer must hold a report, which Load and Apply use without a test.
TkboReportEditorForm::TkboReportEditorForm(TkboCustomDesigner* designer, TTemplates templates,
                                           QWidget* parent)
    : QDialog(parent),
      FDesigner(designer),
      FReport(designer->Report()),
      FTemplatesSource(std::move(templates)) {
  setupUi(this);
  kboSetupDialog(*this, ReportCaptions);
  FTemplates.SetSorted(true);
  connect(PageControl, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });
  connect(BrowseB, &QToolButton::clicked, this, [this] { BrowseBClick(); });
  connect(PathE, &QLineEdit::returnPressed, this, [this] { ChangeTemplateFolder(PathE->text()); });
  connect(PictureB, &QPushButton::clicked, this, [this] { PictureBClick(); });
  connect(OkB, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(CancelB, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

std::span<const TkboCaption> TkboReportEditorForm::Captions() { return ReportCaptions; }

void TkboReportEditorForm::Load() {
  const TkboPrintOptions* print = FReport->PrintOptions();
  PrintersLB->clear();
  PrintersLB->addItem(kboResources().Get(QStringLiteral("prDefault")));
  const TkboPrinters& printers = kboPrinters();
  for (int i = 0; i < printers.Count(); ++i) {
    const TkboCustomPrinter* printer = printers.Items(i);
    QString text = printer->Name;
    if (!printer->Port.isEmpty())
      text += QLatin1Char(' ') + kboResources().Get(QStringLiteral("rePrnOnPort")) + QLatin1Char(' ') +
              printer->Port;
    auto* item = new QListWidgetItem(text, PrintersLB);
    // The text may also name the port, so the bare printer name is kept here; Load compares it
    // with the report's printer and Apply writes it.
    item->setData(Qt::UserRole, printer->Name);
  }
  PrintersLB->item(0)->setData(Qt::UserRole, PrintersLB->item(0)->text());
  // A report whose printer isn't in the list ends with no row selected. Apply then finds no
  // current item and leaves the stored printer name as it is, so OK on another machine doesn't
  // change it.
  PrintersLB->setCurrentRow(-1);
  for (int i = 0; i < PrintersLB->count(); ++i)
    if (PrintersLB->item(i)->data(Qt::UserRole).toString() == print->Printer) PrintersLB->setCurrentRow(i);

  CollateCB->setChecked(print->Collate);
  CopiesE->setText(QString::number(print->Copies));
  DoublePassCB->setChecked(FReport->EngineOptions()->DoublePass());
  PrintIfEmptyCB->setChecked(FReport->EngineOptions()->PrintIfEmpty());
  const TkboReportOptions* options = FReport->ReportOptions();
  PasswordE->setText(options->Password);

  // A parent name made only of blanks counts as none: the label says so and there is nothing to
  // detach from.
  const QString parent = FReport->ParentReport().trimmed();
  InheritStateL->setText(parent.isEmpty() ? kboResources().Get(QStringLiteral("riNotInherited"))
                                          : Format(kboResources().Get(QStringLiteral("riInherited")),
                                                   {Variant(FReport->ParentReport())}));
  DetachRB->setEnabled(!parent.isEmpty());
  FillTemplatelist();

  NameE->setText(options->Name);
  AuthorE->setText(options->Author);
  DescriptionE->setPlainText(options->Description()->Text());
  // The dialog works on its own copy, so Cancel leaves the report's picture alone.
  FPicture.Assign(options->Picture());
  ShowPicture();
  MajorE->setText(options->VersionMajor);
  MinorE->setText(options->VersionMinor);
  ReleaseE->setText(options->VersionRelease);
  BuildE->setText(options->VersionBuild);
  Created1L->setText(DateTimeToStr(options->CreateDate));
  Modified1L->setText(DateTimeToStr(options->LastChange));
  // currentChanged doesn't fire for the tab that is already in front, so the state of the OK
  // button is set here once.
  PageControlChange();
}

void TkboReportEditorForm::ShowPicture() {
  PictureImg->setPixmap(kboPicturePixmap(FPicture, PictureImg->size()));
}

void TkboReportEditorForm::FillTemplatelist() {
  // The path is read back from the source, so the field shows the folder in use and not merely
  // what was typed.
  if (FTemplatesSource.Folder) PathE->setText(FTemplatesSource.Folder());
  FTemplates.Clear();
  if (FTemplatesSource.List) FTemplatesSource.List(&FTemplates);
  InheritLV->clear();
  for (int i = 0; i < FTemplates.Count(); ++i) {
    auto* item = new QListWidgetItem(QFileInfo(FTemplates.Get(i)).fileName(), InheritLV);
    // The row shows only the file name; this index leads Apply back to the full entry. The rows
    // and FTemplates are always refilled together, as an index into an older list would pick
    // another template.
    item->setData(Qt::UserRole, i);
  }
}

void TkboReportEditorForm::ChangeTemplateFolder(const QString& folder) {
  // An empty path or one that is no folder is ignored: the list and the folder in use stay as they
  // were.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
  // This acts right away, and Cancel doesn't take it back.
  if (FTemplatesSource.SetFolder) FTemplatesSource.SetFolder(folder);
  FillTemplatelist();
}

void TkboReportEditorForm::BrowseBClick() {
  QFileDialog dialog(this, QStringLiteral("Select folder"), PathE->text());
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  // value(0) gives an empty string when nothing is selected, which ChangeTemplateFolder ignores.
  if (kboShowDialog(dialog) == mrOk) ChangeTemplateFolder(dialog.selectedFiles().value(0));
}

void TkboReportEditorForm::PictureBClick() {
  TPicture edited;
  edited.Assign(&FPicture);
  // The report's pixel account is charged for what is loaded there. The result goes to FPicture
  // only; the report gets it in Apply.
  if (!kboEditPicture(edited, this, FReport->PixelAccount())) return;
  FPicture.Assign(&edited);
  ShowPicture();
}

void TkboReportEditorForm::PageControlChange() {
  // On the inheritance tab Enter in PathE changes the folder. A default OK button would take the
  // same key and close the dialog, so OK gives up that role while this tab is in front.
  const bool inheritance = PageControl->currentWidget() == InheritTS;
  OkB->setDefault(!inheritance);
  OkB->setAutoDefault(!inheritance);
}

void TkboReportEditorForm::done(int result) {
  if (result == mrOk) {
    // The copies are the only field that can hold OK back; 0 and 100000 both fall outside the
    // range. Nothing has been written yet at this point.
    if (!kboReadNumberField(*CopiesE, CopiesE->text(), kCopiesRange)) {
      // The tab comes first, because a field on a hidden tab can't show the focus.
      PageControl->setCurrentWidget(GeneralTS);
      CopiesE->setFocus();
      return;
    }
    Apply();
  }
  QDialog::done(result);
}

// The copies were checked: the steps below run to the end, in this order.
void TkboReportEditorForm::Apply() {
  TkboPrintOptions* print = FReport->PrintOptions();
  if (const QListWidgetItem* item = PrintersLB->currentItem()) {
    print->Printer = item->data(Qt::UserRole).toString();
    // Called after the new name is stored, since it takes no argument and has to find the printer
    // from the report.
    FReport->SelectPrinter();
  }
  print->Collate = CollateCB->isChecked();
  // The result is dereferenced without a test. That holds only because done has checked the same
  // text against the same range, so Apply must not be called from elsewhere without that check.
  print->Copies = int(*kboParseNumber(CopiesE->text(), kCopiesRange));
  FReport->EngineOptions()->SetDoublePass(DoublePassCB->isChecked());
  FReport->EngineOptions()->SetPrintIfEmpty(PrintIfEmptyCB->isChecked());
  TkboReportOptions* options = FReport->ReportOptions();
  options->Password = PasswordE->text();

  const QListWidgetItem* chosen = InheritLV->currentItem();
  const bool detach = DetachRB->isChecked();
  // Inheriting needs a chosen template; with none the inheritance is left as it is and the other
  // settings are still written.
  const bool inherit = InheritRB->isChecked() && chosen;
  if (detach || inherit) {
    FDesigner->Lock();
    // The guard reloads the report in the designer when this block is left, also by an exception,
    // and so before the description fields below are written.
    const kbo::ScopeGuard reload([this] { FDesigner->ReloadReport(); });
    if (detach) {
      FReport->SetParentReport(QString());
    } else {
      // The old parent is remembered because it is cleared before InheritFrom runs. If that raises
      // or answers false, inherited stays false and the old parent is set again, under a guard of
      // its own so that a second failure doesn't stop the steps below.
      const QString parent = FReport->ParentReport();
      FReport->SetParentReport(QString());
      // A failed or cancelled inheritance leaves the report as it was.
      bool inherited = false;
      kboGuarded(
          [&] { inherited = FReport->InheritFrom(FTemplates.Get(chosen->data(Qt::UserRole).toInt())); });
      if (!inherited) kboGuarded([&] { FReport->SetParentReport(parent); });
    }
  }

  // Written after the inheritance, so the name, author, picture and version in the fields replace
  // any that came with the new parent.
  options->Name = NameE->text();
  options->Author = AuthorE->text();
  options->Description()->SetText(DescriptionE->toPlainText());
  options->SetPicture(&FPicture);
  options->VersionMajor = MajorE->text();
  options->VersionMinor = MinorE->text();
  options->VersionRelease = ReleaseE->text();
  options->VersionBuild = BuildE->text();
}

bool kboOpenReportEditor(TkboCustomDesigner& designer, TObject*) {
  TkboReportEditorForm::TTemplates templates;
  // Without services the three functions stay empty and the template list has no rows. The lambdas
  // keep the services pointer, which must stay valid until the dialog closes.
  if (TkboDesignerServices* services = kboDesignerServices(&designer)) {
    templates.Folder = [services] { return services->TemplateFolder(); };
    templates.SetFolder = [services](const QString& folder) { services->SetTemplateFolder(folder); };
    templates.List = [services](TStrings* list) { services->GetTemplateList(list); };
  }
  TkboReportEditorForm dialog(&designer, std::move(templates), kboDialogParent(&designer));
  dialog.Load();
  return kboShowDialog(dialog) == mrOk;
}
