/*
 * Lets the user choose how a report is printed and carries those choices between the report's
 * print options, the current printer and the controls. The constructor builds the form and fills
 * its lists; Execute then loads the options, runs the dialog and stores or drops the result.
 * Picking a printer switches the shared printer list at once and rebuilds the paper combo, so a
 * cancel has to switch back. The paper combo is numbered differently from the printer's own list,
 * and PaperComboIndex converts between them. Several other combos store their row number directly
 * as an enum value, which ties their order to those enums.
 */
#include "pages/printer/kboPrintDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <functional>

#include "model/bases/kboCustomPreviewPages.h"
#include "model/report/kboPrintOptions.h"
#include "model/report/kboReport.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboMessages.h"
#include "model/util/kboRes.h"
#include "model/util/kboUtils.h"
#include "pages/printer/kboPrinter.h"
#include "platform/graphics/kboUnits.h"
#include "platform/ui/kboDialogs.h"
#include "platform/ui/kboVirtualKeys.h"
#include "platform/values/kboSysUtils.h"
#include "ui_kboPrintDialog.h"

namespace {

// The virtual-key code of F1; keyPressEvent converts Qt's key codes before FormKeyDown compares
// them.
constexpr int F1Key = 112;

// The rows of an owner-drawn combo box: a fixed height, each row painted by
// the form's handler over its filled rectangle.
class TkboOwnerDrawDelegate : public QStyledItemDelegate {
 public:
  using DrawItem = std::function<void(QPainter&, int, const QRect&)>;
  TkboOwnerDrawDelegate(QObject* parent, int height, DrawItem draw)
      : QStyledItemDelegate(parent), FHeight(height), FDraw(std::move(draw)) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    // Save and restore bracket the handler, so a pen or font it sets doesn't leak into the next
    // row.
    painter->save();
    painter->fillRect(option.rect, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    kboGuarded([&] { FDraw(*painter, index.row(), option.rect); });
    painter->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), FHeight};
  }
  // Asks for no new layout by itself; FormCreate calls it before the printer rows are added.
  void SetHeight(int height) { FHeight = height; }

 private:
  int FHeight;
  DrawItem FDraw;
};

void Fill(QComboBox* combo, std::initializer_list<const char*> keys) {
  combo->clear();
  for (const char* key : keys) combo->addItem(kboResources().Get(QLatin1String(key)));
}

// A filter of the resources ("Text|mask|Text|mask") as the file dialog takes it.
QString FileDialogFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList filters;
  // Takes the parts in pairs: "Text|*.txt" becomes "Text (*.txt)", while a text that already has a
  // parenthesis is kept as it is and its mask part is dropped. A last part without a partner is
  // ignored.
  for (int i = 0; i + 1 < parts.size(); i += 2)
    filters << (parts[i].contains(QLatin1Char('(')) ? parts[i]
                                                    : QStringLiteral("%1 (%2)").arg(parts[i], parts[i + 1]));
  return filters.join(QStringLiteral(";;"));
}

// Name with its extension (if any) replaced by Ext.
QString WithExtension(const QString& name, const QString& ext) {
  const QFileInfo info(name);
  const QString suffix = info.suffix();
  // The extra 1 removes the dot: "report.txt" has 10 characters, less 3 and 1 leaves "report".
  // Just the last suffix goes, so "a.b.txt" keeps "a.b".
  return suffix.isEmpty() ? name + ext : name.left(name.size() - suffix.size() - 1) + ext;
}

}  // namespace

QString kboPageRangeFault(const QString& range, int totalPages, bool exporting) {
  try {
    // Too many pages come back as text like the other faults, but a conversion error passes
    // through, and OkBClick catches it.
    if (kboRangeNamesAPage(range, totalPages)) return {};
  } catch (const ETooManyPages& e) {
    return e.Message();
  }
  return Format(kboResources().Get(exporting ? QStringLiteral("clNoPageInRangeExport")
                                             : QStringLiteral("clNoPageInRange")),
                {Variant(kboTextExcerpt(range, kboExcerptLength)), Variant(totalPages)});
}

TkboPrintDialog::TkboPrintDialog(QWidget* parent)
    : QDialog(parent), FUi(std::make_unique<Ui::TkboPrintDialog>()) {
  FUi->setupUi(this);
  const auto delegateOf = [this](QComboBox* combo, int height,
                                 void (TkboPrintDialog::*draw)(QPainter&, int, const QRect&)) {
    // The combo is the delegate's parent and deletes it; the captured dialog outlives both, as the
    // combo is its child.
    combo->setItemDelegate(new TkboOwnerDrawDelegate(
        combo, height, [this, draw](QPainter& painter, int index, const QRect& rect) {
          (this->*draw)(painter, index, rect);
        }));
  };
  delegateOf(FUi->PrintersCB, 16, &TkboPrintDialog::PrintersCBDrawItem);
  // 34 is the 32-pixel height of a mode image plus one pixel above and below, matching the offset
  // in PrintModeCBDrawItem.
  delegateOf(FUi->PrintModeCB, 34, &TkboPrintDialog::PrintModeCBDrawItem);
  FUi->CopiesPB->installEventFilter(this);
  FUi->PageNumbersE->installEventFilter(this);
  // Qt emits activated and clicked for the user's actions, not for setCurrentIndex or setChecked.
  // Code that sets these controls must therefore call the handler itself, as FormCreate and
  // FormShow do.
  connect(FUi->PrintersCB, &QComboBox::activated, this, kboGuardedSlot([this] { PrintersCBClick(); }));
  connect(FUi->PrintModeCB, &QComboBox::activated, this, kboGuardedSlot([this] { PrintModeCBClick(); }));
  connect(FUi->PropButton, &QPushButton::clicked, this, kboGuardedSlot([this] { PropButtonClick(); }));
  connect(FUi->PageNumbersRB, &QRadioButton::clicked, this, kboGuardedSlot([this] { PageNumbersRBClick(); }));
  connect(FUi->CollateCB, &QCheckBox::clicked, this, kboGuardedSlot([this] { CollateCBClick(); }));
  connect(FUi->OkB, &QPushButton::clicked, this, kboGuardedSlot([this] { OkBClick(); }));
  connect(FUi->CancelB, &QPushButton::clicked, this, &QDialog::reject);
  FCollateImg = QImage(QStringLiteral(":/kbo/images/Collate.png"));
  FNonCollateImg = QImage(QStringLiteral(":/kbo/images/NonCollate.png"));
  const QImage modes(QStringLiteral(":/kbo/images/PrintModes.png"));
  // Cuts the strip into cells of 64 pixels: a width of 256 would give four images, for i from 0 to
  // 3. An image that failed to load has width 0 and adds none.
  for (int i = 0; i * FPrintModeIL.Width() < modes.width(); ++i)
    FPrintModeIL.Add(modes.copy(i * FPrintModeIL.Width(), 0, FPrintModeIL.Width(), FPrintModeIL.Height()));
  // Comes after the delegates are set, because FormCreate casts the printer combo's delegate to
  // TkboOwnerDrawDelegate.
  FormCreate();
}

TkboPrintDialog::~TkboPrintDialog() = default;

int TkboPrintDialog::Execute() {
  FormShow();
  int result = Dialogs().ShowModal(*this);
  FormHide(result);
  return result;
}

void TkboPrintDialog::FormCreate() {
  Ui::TkboPrintDialog& ui = *FUi;
  setWindowTitle(kboGet(200));
  ui.Label12->setTitle(kboGet(201));
  ui.DescrL->setText(kboGet(9));
  ui.Label1->setTitle(kboGet(202));
  ui.CopiesL->setText(kboGet(203));
  ui.CollateCB->setText(kboGet(204));
  ui.Label2->setTitle(kboGet(205));
  ui.PrintL->setText(kboGet(206));
  ui.WhereL->setText(kboGet(208));
  ui.OkB->setText(kboGet(1));
  ui.CancelB->setText(kboGet(2));
  ui.PropButton->setText(kboGet(209));
  ui.AllRB->setText(kboGet(3));
  ui.CurPageRB->setText(kboGet(4));
  ui.PageNumbersRB->setText(kboGet(5));
  ui.FileCB->setText(kboGet(210));
  ui.NameL->setText(kboGet(212));
  ui.ScaleGB->setTitle(kboGet(213));
  ui.PagSizeL->setText(kboGet(214));
  ui.DuplexL->setText(kboGet(216));
  ui.OtherGB->setTitle(kboGet(207));
  ui.OrderL->setText(kboGet(211));
  // Row order is part of the data in these lists: FormShow and FormHide convert row numbers to and
  // from the option values, with row 1 here meaning reverse. Reordering the keys would change what
  // gets stored.
  Fill(ui.OrderCB, {"poDirect", "poReverse"});
  Fill(ui.PrintPagesCB, {"ppAll", "ppOdd", "ppEven"});
  ui.PrintPagesCB->setCurrentIndex(0);
  Fill(ui.DuplexCB, {"dupDefault", "dupVert", "dupHorz", "dupSimpl"});
  ui.DuplexCB->setCurrentIndex(0);
  Fill(ui.PrintModeCB, {"pmDefault", "pmSplit", "pmJoin", "pmScale"});

  // Rows of printers grow with the screen's resolution, as their text does.
  if (kboHighDpi(screen())) static_cast<TkboOwnerDrawDelegate*>(ui.PrintersCB->itemDelegate())->SetHeight(19);
  TkboPrinters& printers = kboPrinters();
  ui.PrintersCB->clear();
  // Rows follow the printer list one to one, so a row number can be passed to SelectPrinter as the
  // printer index.
  for (int i = 0; i < printers.Count(); ++i) ui.PrintersCB->addItem(printers.Items(i)->Name);
  ui.PrintersCB->setCurrentIndex(printers.PrinterIndex());
  // Fills the port label and the paper combo, which FormShow needs before it can select a sheet.
  PrintersCBClick();
  OldPrinterIndex = printers.PrinterIndex();
  CollateCBClick();
  // The form's own size, or what its texts need in the platform's style
  // (the page-number help wraps to the width it gets).
  adjustSize();
  resize(size().expandedTo(QSize(557, 333)));
}

void TkboPrintDialog::FormShow() {
  Ui::TkboPrintDialog& ui = *FUi;
  const TkboReport* report = Report.get();
  if (!report) return;
  const TkboPrintOptions& options = *report->PrintOptions();
  ui.CopiesE->setValue(options.Copies);
  ui.CollateCB->setChecked(options.Collate);
  // setChecked doesn't emit clicked, so the collation picture has to be refreshed here.
  CollateCBClick();
  ui.PageNumbersE->setText(options.PageNumbers);
  // A stored current page is a plain number by now, so it too returns as a page range.
  if (!options.PageNumbers.isEmpty()) ui.PageNumbersRB->setChecked(true);
  ui.PrintPagesCB->setCurrentIndex(int(options.PrintPages));
  ui.OrderCB->setCurrentIndex(options.Reverse ? 1 : 0);
  ui.PrintModeCB->setCurrentIndex(int(options.PrintMode));
  // Duplex is kept in the dialog, not in the report's options, so the caller can set it before
  // Execute and read it afterwards.
  ui.DuplexCB->setCurrentIndex(int(Duplex));
  // Must run before the sheet is selected: it enables or locks the paper combo and may preselect
  // the default paper, which the stored sheet then replaces.
  PrintModeCBClick();
  if (options.PrintMode != pmDefault)
    ui.PagPageSizeCB->setCurrentIndex(PaperComboIndex(options.PrintOnSheet));
}

void TkboPrintDialog::FormHide(int& modalResult) {
  TkboPrinters& printers = kboPrinters();
  // The file question comes first because cancelling it turns OK into a cancel, and the code below
  // must see the final result before it stores anything.
  if (modalResult == mrOk) {
    TkboCustomPrinter* printer = printers.Printer();
    QString fileName;
    if (FUi->FileCB->isChecked()) {
      fileName = AskFileName();
      if (fileName.isEmpty()) modalResult = mrCancel;
    }
    // Also assigned when printing to a file is off: the empty name then clears one left from an
    // earlier job.
    if (printer && modalResult == mrOk) printer->FileName = fileName;
  }
  // A report freed while the dialog was open gets no choices: no print.
  TkboReport* report = Report.get();
  if (!report) modalResult = mrCancel;
  if (modalResult != mrOk) {
    SelectPrinter(OldPrinterIndex);
    return;
  }
  const Ui::TkboPrintDialog& ui = *FUi;
  TkboPrintOptions& options = *report->PrintOptions();
  options.Copies = ui.CopiesE->value();
  options.Collate = ui.CollateCB->isChecked();
  // An empty PageNumbers is what "all" stores; the current-page choice ends up with the same value
  // when the report has no preview pages.
  if (ui.AllRB->isChecked())
    options.PageNumbers.clear();
  else if (ui.CurPageRB->isChecked())
    options.PageNumbers =
        report->PreviewPages() ? QString::number(report->PreviewPages()->CurPreviewPage()) : QString();
  else
    options.PageNumbers = ui.PageNumbersE->text();
  options.PrintPages = TkboPrintPages(ui.PrintPagesCB->currentIndex());
  Duplex = TkboDuplexMode(ui.DuplexCB->currentIndex());
  options.Reverse = ui.OrderCB->currentIndex() == 1;
  options.PrintMode = TkboPrintMode(ui.PrintModeCB->currentIndex());
  // "Default" names no paper and gives the custom size: the printer's own sheet.
  if (const TkboCustomPrinter* printer = printers.Printer())
    options.PrintOnSheet = printer->PaperNameToNumber(ui.PagPageSizeCB->currentText());
}

QString TkboPrintDialog::AskFileName() {
  // The job is written as PDF, so the file is offered and named as one;
  // replacing a file is asked about the name it will really have.
  FFileDlg = std::make_unique<QFileDialog>(this, kboGet(507));
  FFileDlg->setAcceptMode(QFileDialog::AcceptSave);
  FFileDlg->setNameFilter(FileDialogFilter(kboGet(510)));
  FFileDlg->setDefaultSuffix(QStringLiteral("pdf"));
  FFileDlg->setOption(QFileDialog::DontConfirmOverwrite);
  if (Dialogs().ShowModal(*FFileDlg) != mrOk) return {};
  const QString picked = FFileDlg->selectedFiles().value(0);
  if (picked.isEmpty()) return {};
  // Picking "report.txt" gives "report.pdf", so the existence check has to use this name and not
  // the picked one.
  const QString fileName = WithExtension(picked, QStringLiteral(".pdf"));
  if (QFileInfo::exists(fileName) &&
      Dialogs().MessageBox(Format(kboGet(511), {Variant(fileName)}), windowTitle(),
                           MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return {};
  return fileName;
}

void TkboPrintDialog::FormKeyDown(int key) {
  if (key == F1Key) kboResources().Help(this);
}

void TkboPrintDialog::SelectPrinter(int index) {
  // A printer that can't be used is still chosen; printing on it says so.
  try {
    // Catching the error here lets the callers go on: PrintersCBClick still rebuilds the papers,
    // and FormHide still finishes its cancel.
    kboPrinters().SetPrinterIndex(index);
  } catch (const EPrinter& e) {
    kboErrorMsg(e.Message());
  }
}

int TkboPrintDialog::PaperComboIndex(int paper) const {
  // The custom size isn't listed: "Default" stands for it.
  if (paper == kboCustomPaper) return 0;
  const TkboCustomPrinter* printer = kboPrinters().Printer();
  const int index = printer ? printer->PaperIndex(paper) : -1;
  if (index < 0) return -1;
  const int custom = printer->PaperIndex(kboCustomPaper);
  // One is added for "Default", and one taken off if the removed custom size stood before this
  // paper. With custom at 0, list index 5 gives 5 + 1 - 1 = 5; with custom at 7 it gives 6.
  return index + 1 - (custom >= 0 && custom < index ? 1 : 0);
}

void TkboPrintDialog::PrintersCBClick() {
  Ui::TkboPrintDialog& ui = *FUi;
  TkboPrinters& printers = kboPrinters();
  int paper = -1;
  // The chosen sheet is remembered by id before the switch, since the next printer may list its
  // papers in another order. Row 0, "Default", isn't remembered.
  if (ui.PagPageSizeCB->currentIndex() > 0 && printers.Printer())
    paper = printers.Printer()->PaperNameToNumber(ui.PagPageSizeCB->currentText());
  SelectPrinter(ui.PrintersCB->currentIndex());
  const TkboCustomPrinter* printer = printers.Printer();
  ui.WhereL1->setText(printer ? printer->Port : QString());
  ui.PagPageSizeCB->clear();
  ui.PagPageSizeCB->addItem(kboResources().Get(QStringLiteral("pgDefault")));
  if (printer) {
    for (int i = 0; i < printer->Papers.Count(); ++i) ui.PagPageSizeCB->addItem(printer->Papers[i]);
    const int custom = printer->PaperIndex(kboCustomPaper);
    // The list index moves up by one because "Default" already occupies row 0.
    if (custom >= 0) ui.PagPageSizeCB->removeItem(custom + 1);
  }
  const int index = paper != -1 ? PaperComboIndex(paper) : -1;
  // A sheet the new printer lacks gives -1 and falls back to "Default".
  ui.PagPageSizeCB->setCurrentIndex(index > 0 ? index : 0);
}

void TkboPrintDialog::PrintersCBDrawItem(QPainter& painter, int index, const QRect& rect) {
  painter.drawImage(rect.left() + 2, rect.top(), kboResources().PreviewButtonImages().Image(2));
  painter.drawText(rect.adjusted(24, 1, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   FUi->PrintersCB->itemText(index));
}

void TkboPrintDialog::PropButtonClick() {
  TkboCustomPrinter* printer = kboPrinters().Printer();
  if (!printer) return;
  printer->PropertiesDlg();
  // The printer's duplex in the device coding (1 simplex, 2 vertical, 3
  // horizontal) as an entry of the duplex list.
  int index = printer->Duplex - 1;
  // Simplex, 1, becomes 0, which is the row for "default", so it is mapped to dmSimplex; 2 and 3
  // become rows 1 and 2. A Duplex of -1, no override, gives -2 and leaves the choice alone.
  if (index == 0) index = dmSimplex;
  if (index > 0) {
    Duplex = TkboDuplexMode(index);
    FUi->DuplexCB->setCurrentIndex(index);
  }
}

void TkboPrintDialog::OkBClick() {
  const TkboReport* report = Report.get();
  // The range is checked just when it will be used; text left in the field doesn't block OK under
  // another page choice.
  if (FUi->PageNumbersRB->isChecked() && report) {
    const QString range = FUi->PageNumbersE->text();
    // Without preview pages the range is checked against a report of 0 pages.
    const int count = report->PreviewPages() ? report->PreviewPages()->Count() : 0;
    QString fault;
    try {
      fault = kboPageRangeFault(range, count);
    } catch (const EConvertError& e) {
      fault = e.Message();
    }
    if (!fault.isEmpty()) {
      kboErrorMsg(fault);
      FUi->PageNumbersE->setFocus();
      FUi->PageNumbersE->selectAll();
      // Returning before accept keeps the dialog open, so FormHide hasn't run and no option has
      // changed.
      return;
    }
  }
  accept();
}

// Runs when the field gains focus. setChecked emits no clicked, so this and PageNumbersRBClick,
// which sets the focus, don't call each other in a loop.
void TkboPrintDialog::PageNumbersEEnter() { FUi->PageNumbersRB->setChecked(true); }

void TkboPrintDialog::PageNumbersRBClick() {
  if (isVisible()) FUi->PageNumbersE->setFocus();
}

// Schedules a repaint; the paint event reaches eventFilter, and CopiesPBPaint reads the check box
// then.
void TkboPrintDialog::CollateCBClick() { FUi->CopiesPB->update(); }

void TkboPrintDialog::CopiesPBPaint() {
  // Qt allows painting on a widget only during its paint event, so this must be reached through
  // eventFilter and not called directly.
  QPainter painter(FUi->CopiesPB);
  painter.fillRect(FUi->CopiesPB->rect(), palette().window());
  painter.drawImage(0, 0, FUi->CollateCB->isChecked() ? FCollateImg : FNonCollateImg);
}

void TkboPrintDialog::PrintModeCBDrawItem(QPainter& painter, int index, const QRect& rect) {
  painter.drawImage(rect.left() + 2, rect.top() + 1, FPrintModeIL.Image(index));
  // The text starts at 74: 2 for the image's offset, 64 for its width and 8 of gap. drawText takes
  // a baseline here, so the ascent puts the top of the text 10 pixels down.
  painter.drawText(rect.left() + 74, rect.top() + 10 + painter.fontMetrics().ascent(),
                   FUi->PrintModeCB->itemText(index));
}

void TkboPrintDialog::PrintModeCBClick() {
  QComboBox* papers = FUi->PagPageSizeCB;
  // The default mode uses no separate sheet, so the combo goes back to "Default" and is locked.
  if (FUi->PrintModeCB->currentIndex() == 0) {
    papers->setCurrentIndex(0);
    papers->setEnabled(false);
    return;
  }
  papers->setEnabled(true);
  // The other modes need a real sheet: "Default" is replaced by the default paper if the printer
  // has it, and a sheet already chosen stays.
  if (papers->currentIndex() == 0) {
    const int a4 = PaperComboIndex(kboDefaultPaper);
    if (a4 > 0) papers->setCurrentIndex(a4);
  }
}

bool TkboPrintDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FUi->CopiesPB && event->type() == QEvent::Paint) {
    kboGuarded([this] { CopiesPBPaint(); });
    // Stops the widget's own painting, which would otherwise draw over the picture. The focus
    // event below is passed on, so the field still handles it.
    return true;
  }
  if (watched == FUi->PageNumbersE && event->type() == QEvent::FocusIn)
    kboGuarded([this] { PageNumbersEEnter(); });
  return QDialog::eventFilter(watched, event);
}

void TkboPrintDialog::keyPressEvent(QKeyEvent* event) {
  kboGuarded([&] { FormKeyDown(kboQtKeyToVirtualKey(event->key())); });
  // The base class still gets the key, which keeps Enter and Escape working in the dialog.
  QDialog::keyPressEvent(event);
}
