// The print dialog: printer, pages, copies and collation, the print mode with
// its sheet, odd or even pages, order, duplex and printing to a file. It
// starts from the report's print options and writes the choices back into
// them when it closes with OK; the printer chosen in it becomes current at
// once, and the one current before comes back when it is cancelled.
#pragma once

#include <QDialog>
#include <QImage>
#include <memory>

#include "model/kernel/kboPrintTypes.h"
#include "platform/graphics/kboImageList.h"
#include "platform/kernel/kboWeak.h"

class QFileDialog;
class QPainter;
class TkboReport;
namespace Ui {
class TkboPrintDialog;
}

// What is wrong with printing Range of a report of TotalPages pages: empty
// when it names one of them and not too many; a text that is no range
// raises the conversion error. Exporting says that nothing is exported.
QString kboPageRangeFault(const QString& range, int totalPages, bool exporting = false);

class TkboPrintDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TkboPrintDialog(QWidget* parent = nullptr);
  ~TkboPrintDialog() override;

  // Shows the form modally through the dialog service, between FormShow and
  // FormHide; answers the modal result FormHide leaves.
  int Execute();

  // Runs FormCreate; the constructor does.
  void FormCreate();
  // Reads Report's print options into the controls.
  void FormShow();
  // Stores the choices for ModalResult mrOk, which becomes mrCancel when the
  // file question is cancelled; restores the first printer otherwise.
  void FormHide(int& modalResult);
  void FormKeyDown(int key);
  void PrintersCBClick();
  void PrintersCBDrawItem(QPainter& painter, int index, const QRect& rect);
  void PropButtonClick();
  void PageNumbersEEnter();
  void PageNumbersRBClick();
  void CollateCBClick();
  void CopiesPBPaint();
  void PrintModeCBDrawItem(QPainter& painter, int index, const QRect& rect);
  void PrintModeCBClick();
  // OK closes the dialog unless the page range names no page of the
  // report: that is said, and the range field waits for a correction.
  void OkBClick();

  const Ui::TkboPrintDialog& Controls() const { return *FUi; }
  // The file question, made when printing to a file is confirmed.
  QFileDialog* FileDlg() const { return FFileDlg.get(); }
  const TImageList& PrintModeIL() const { return FPrintModeIL; }

  // The report whose options the dialog shows and sets: none once it is
  // freed while the dialog is open, and the dialog then sets nothing.
  kbo::Weak<TkboReport> Report;
  TkboDuplexMode Duplex = dmNone;
  int OldPrinterIndex = -1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The combo's entry of a paper id: its place in the printer's paper list,
  // past the "Default" entry and without the custom size; -1 when the
  // printer hasn't that paper.
  int PaperComboIndex(int paper) const;
  // Makes the printer of Index current; one that can't be used is reported.
  void SelectPrinter(int index);
  // Asks for the output file; empty when the question is cancelled.
  QString AskFileName();

  std::unique_ptr<Ui::TkboPrintDialog> FUi;
  std::unique_ptr<QFileDialog> FFileDlg;
  QImage FCollateImg, FNonCollateImg;
  TImageList FPrintModeIL{64, 32};
};
