// The print dialog, offscreen: what it shows of the print options, what it
// stores back, the printer it leaves current and the file it hands on.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QPainter>
#include <QTemporaryDir>
#include <utility>

#include "model/report/kboPrintOptions.h"
#include "model/report/kboReport.h"
#include "pages/printer/kboPrintDialog.h"
#include "pages/printer/kboPrinter.h"
#include "pages/printer/kboRecordingPrinterBackend.h"
#include "platform/ui/kboDialogs.h"
#include "tests/model/test_doubles.h"
#include "ui_kboPrintDialog.h"

namespace {

// Both texts must match entries of the paper list exactly, because the tests find and compare
// papers by their text. In the print options A5 is paper number 11.
const char* const A4 = "A4 210 x 297 mm";
const char* const A5 = "A5 148 x 210 mm";

// Each test starts from a recording backend of its own with two printers, Alpha current, and an
// empty report. The usual path is to set Options(), let Shown() read them into the controls, let
// Run() play the user and then look at what the options, the dialog and the printer hold. The
// modal loop is replaced by a handler in Service, so nothing waits for input.
class PrintDialogTest : public ::testing::Test {
 protected:
  PrintDialogTest() {
    kboSetPrinterBackend(
        std::make_unique<TkboRecordingPrinterBackend>(QStringList{"Alpha", "Beta"}, "Alpha"));
    Report = kbo::Create<TkboReport>(nullptr);
  }
  ~PrintDialogTest() override {
    // Report is null here after the test that frees it during the modal loop. Otherwise the
    // fixture owns it and frees it while the backend, the factories and the dialog service are
    // still in place.
    TObject::Free(Report);
    kboSetPrinterBackend(nullptr);
  }

  TkboPrintOptions& Options() { return *Report->PrintOptions(); }
  // A dialog for the report, shown (its controls read from the options).
  std::unique_ptr<TkboPrintDialog> Shown(TkboDuplexMode duplex = dmNone) {
    // Report and Duplex are set before FormShow, which fills the controls from them. Duplex is
    // passed on its own because it is a field of the dialog and not one of the print options.
    auto dialog = std::make_unique<TkboPrintDialog>();
    dialog->Report = Report;
    dialog->Duplex = duplex;
    dialog->FormShow();
    return dialog;
  }
  // Runs the dialog; the user does Act on it and presses OK; file questions
  // are answered with FileName (empty: cancelled).
  int Run(TkboPrintDialog& dialog, const std::function<void(const Ui::TkboPrintDialog&)>& act,
          const QString& fileName = {}) {
    // One handler answers both modal windows that Execute may open: the print dialog itself and
    // the file question that follows OK when printing to a file. It captures the arguments of Run
    // by reference, so it serves this call only, and a later modal window needs a handler of its
    // own.
    Service.OnShowModal = [&](QDialog& shown) {
      if (auto* files = dynamic_cast<QFileDialog*>(&shown)) {
        // The casts give all the returns one type, which the deduced return type of the lambda
        // requires.
        if (fileName.isEmpty()) return int(mrCancel);
        files->selectFile(fileName);
        return int(mrOk);
      }
      act(dialog.Controls());
      // Returning mrOk ends the loop as OK would, but OkB is not clicked. The test of refused
      // ranges therefore clicks the button itself.
      return int(mrOk);
    };
    return dialog.Execute();
  }
  // Static, so that the capture-free lambdas in the case tables can call it. A failed ASSERT
  // leaves only this function: the test goes on with the old selection.
  static void Pick(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
  }

  // Members are built before the constructor's body runs and destroyed after the destructor's, so
  // the factories and the dialog service outlive the report.
  TTestFactories Factories;
  TestDialogService Service;
  TkboReport* Report;
};

TEST_F(PrintDialogTest, FormShowsTheTextsThePrintersAndTheirPapers) {
  auto dialog = Shown();
  const Ui::TkboPrintDialog& ui = dialog->Controls();
  // Its own size, taller where the style's texts need it; the page-number
  // help gets the lines it wraps to.
  dialog->show();
  EXPECT_EQ(dialog->width(), 557);
  EXPECT_GE(dialog->height(), 333);
  EXPECT_GE(ui.DescrL->height(), ui.DescrL->heightForWidth(ui.DescrL->width()));
  EXPECT_EQ(dialog->windowTitle(), "Print");
  EXPECT_EQ(ui.OtherGB->title(), "Other");
  EXPECT_EQ(ui.FileCB->text(), "Print to file");
  EXPECT_EQ(ui.OrderCB->itemText(1), "Reverse (9-1)");
  EXPECT_EQ(ui.PrintModeCB->count(), 4);
  EXPECT_EQ(ui.PrintModeCB->itemText(2), "Join small pages");
  EXPECT_EQ(ui.DuplexCB->itemText(3), "Simplex");
  EXPECT_EQ(dialog->PrintModeIL().Count(), 4);
  EXPECT_EQ(ui.PrintersCB->count(), 2);
  EXPECT_EQ(ui.PrintersCB->currentText(), "Alpha");
  // Where the system says the printer prints.
  EXPECT_EQ(ui.WhereL1->text(), "Port of Alpha");
  EXPECT_EQ(dialog->OldPrinterIndex, 0);
  // "Default" first, then the printer's papers without the custom size.
  EXPECT_EQ(ui.PagPageSizeCB->itemText(0), "Default");
  // "Default" adds one entry and the custom size takes one away, so the list is as long as the
  // printer's own.
  EXPECT_EQ(ui.PagPageSizeCB->count(), kboPrinters().Printer()->Papers.Count());
  EXPECT_EQ(ui.PagPageSizeCB->findText("Custom"), -1);
  EXPECT_EQ(ui.PagPageSizeCB->findText("RESERVED--DO NOT USE"), -1) << "the system's placeholders";
  EXPECT_EQ(ui.PagPageSizeCB->itemText(9), A4);
  EXPECT_EQ(ui.CopiesE->maximum(), 1000);
  EXPECT_EQ(ui.CopiesE->minimum(), 1);
}

// The modal loop may run code that frees the report; the dialog then stores
// nothing and answers Cancel, so that nothing prints.
TEST_F(PrintDialogTest, AReportFreedWhileTheDialogIsOpenGetsNoChoices) {
  auto dialog = Shown();
  // The exchange clears the fixture's pointer before the report goes, so the destructor does not
  // free it a second time. The handler still answers mrOk, so the mrCancel comes from Execute
  // itself.
  EXPECT_EQ(Run(*dialog, [&](const Ui::TkboPrintDialog&) { TObject::Free(std::exchange(Report, nullptr)); }),
            mrCancel);
  // The test cleared only the fixture's pointer; the dialog's own reference must have become null
  // with the death of the report.
  EXPECT_FALSE(dialog->Report);
}

TEST_F(PrintDialogTest, ControlsStartFromThePrintOptions) {
  struct Case {
    const char* What;
    int Copies;
    bool Collate;
    const char* PageNumbers;
    TkboPrintPages PrintPages;
    bool Reverse;
    TkboPrintMode Mode;
    int Sheet;
    TkboDuplexMode Duplex;
    bool PagesChecked;
    const char* SheetText;  // null: nothing selected
    bool SheetEnabled;
  };
  // Sheet 11 is A5, 256 stands for the printer's own sheet and shows as "Default", and 69 is on no
  // list of this printer, so nothing is selected. The first case also has sheet 11 but shows
  // "Default", disabled, because in pmDefault the sheet is not used. The page range button is
  // checked just where a range is given.
  const Case cases[] = {
      {"defaults", 1, true, "", ppAll, false, pmDefault, 11, dmNone, false, "Default", false},
      {"a range, joined on A5", 3, false, "2-4", ppEven, true, pmJoin, 11, dmHorizontal, true, A5, true},
      {"the printer's own sheet", 2, true, "", ppOdd, false, pmScale, 256, dmSimplex, false, "Default", true},
      {"a paper the printer hasn't", 1, true, "", ppAll, false, pmSplit, 69, dmVertical, false, nullptr,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // The report is shared by the cases, so each sets every option it checks and inherits nothing
    // from the one before.
    Options().Copies = c.Copies;
    Options().Collate = c.Collate;
    Options().PageNumbers = QString::fromLatin1(c.PageNumbers);
    Options().PrintPages = c.PrintPages;
    Options().Reverse = c.Reverse;
    Options().PrintMode = c.Mode;
    Options().PrintOnSheet = c.Sheet;
    auto dialog = Shown(c.Duplex);
    const Ui::TkboPrintDialog& ui = dialog->Controls();
    EXPECT_EQ(ui.CopiesE->value(), c.Copies);
    EXPECT_EQ(ui.CollateCB->isChecked(), c.Collate);
    EXPECT_EQ(ui.PageNumbersE->text(), c.PageNumbers);
    EXPECT_EQ(ui.PageNumbersRB->isChecked(), c.PagesChecked);
    EXPECT_EQ(ui.AllRB->isChecked(), !c.PagesChecked);
    // The entries of the combo boxes stand in the order of the enum values, so an index and a
    // value can be compared directly.
    EXPECT_EQ(ui.PrintPagesCB->currentIndex(), int(c.PrintPages));
    EXPECT_EQ(ui.OrderCB->currentIndex(), c.Reverse ? 1 : 0);
    EXPECT_EQ(ui.PrintModeCB->currentIndex(), int(c.Mode));
    EXPECT_EQ(ui.DuplexCB->currentIndex(), int(c.Duplex));
    if (c.SheetText) {
      EXPECT_EQ(ui.PagPageSizeCB->currentText(), c.SheetText);
    } else {
      EXPECT_EQ(ui.PagPageSizeCB->currentIndex(), -1);
    }
    EXPECT_EQ(ui.PagPageSizeCB->isEnabled(), c.SheetEnabled);
  }
}

TEST_F(PrintDialogTest, OkStoresTheChoicesInThePrintOptions) {
  struct Case {
    const char* What;
    std::function<void(const Ui::TkboPrintDialog&)> Act;
    const char* PageNumbers;
    int Copies;
    TkboPrintMode Mode;
    int Sheet;
    TkboDuplexMode Duplex;
  };
  // Sheet 256 is expected wherever the paper list stays on "Default", and 11 where A5 is picked.
  const Case cases[] = {
      {"all pages", [](const Ui::TkboPrintDialog& ui) { ui.CopiesE->setValue(7); }, "", 7, pmDefault, 256,
       dmNone},
      {"the current page",
       [](const Ui::TkboPrintDialog& ui) {
         ui.CurPageRB->setChecked(true);
         ui.DuplexCB->setCurrentIndex(dmVertical);
       },
       "3", 1, pmDefault, 256, dmVertical},
      {"typed pages on A5",
       [](const Ui::TkboPrintDialog& ui) {
         ui.PageNumbersRB->setChecked(true);
         ui.PageNumbersE->setText("1,3");
         ui.PrintModeCB->setCurrentIndex(pmScale);
         Pick(ui.PagPageSizeCB, A5);
       },
       "1,3", 1, pmScale, 11, dmNone},
      {"joined on the printer's sheet",
       [](const Ui::TkboPrintDialog& ui) {
         // Only the index changes here; PrintModeCBClick is not run, so the paper list stays on
         // "Default" and 256 is stored. With the click the list would move to A4, as the test of
         // the print modes shows.
         ui.PrintModeCB->setCurrentIndex(pmJoin);
         ui.CopiesE->setValue(5000);  // the spin box stops at 1000
       },
       "", 1000, pmJoin, 256, dmNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Options().Clear();
    // The page that "the current page" must store, as the text "3".
    Report->PreviewPages()->SetCurPreviewPage(3);
    auto dialog = Shown();
    ASSERT_EQ(Run(*dialog, c.Act), mrOk);
    EXPECT_EQ(Options().PageNumbers, c.PageNumbers);
    EXPECT_EQ(Options().Copies, c.Copies);
    EXPECT_EQ(Options().PrintMode, c.Mode);
    EXPECT_EQ(Options().PrintOnSheet, c.Sheet);
    EXPECT_EQ(dialog->Duplex, c.Duplex);
    // Without "Print to file" no file name reaches the printer.
    EXPECT_EQ(kboPrinters().Printer()->FileName, "");
  }
}

// OK on a range that names no page of the report says so and leaves the
// dialog open on the range; a range partly inside closes it.
TEST_F(PrintDialogTest, ARangeWithNoPageOfTheReportKeepsTheDialogOpen) {
  struct Case {
    QString Range;
    bool Closes;
    const char* Message;  // null: none
  };
  // "1-10," has 5 characters, so the loop stops at 6554 copies, 32770 characters, and left(32767)
  // cuts the last copy short. The 6553 whole ranges name 65530 pages, far over the limit of 100
  // times 10 pages. The message quotes just the first 40 characters, eight ranges, and an
  // ellipsis.
  QString longest;  // the field's limit, of ranges of every page
  while (longest.size() < 32767) longest += QStringLiteral("1-10,");
  const Case cases[] = {
      {"11-12", false, "The report has no page in the range \"11-12\" (pages 1 to 10): nothing is printed."},
      {"10001-10005", false,
       "The report has no page in the range \"10001-10005\" (pages 1 to 10): nothing is printed."},
      {"0", false, "The report has no page in the range \"0\" (pages 1 to 10): nothing is printed."},
      {"1,,2", false, "\"1,,2\" is not a page range"},
      {"abc", false, "\"abc\" is not a page range"},
      {"-3", false, "\"-3\" is not a page range"},
      {longest.left(32767), false,
       "The range \"1-10,1-10,1-10,1-10,1-10,1-10,1-10,1-10,\u2026\" names more than 1000 pages: a range may "
       "name at most 100 times the pages of the report."},
      {"9-12", true, nullptr},
      {"10", true, nullptr},
      {"2,2", true, nullptr},
  };
  // The cast relies on the fixture's test factories having made the report's preview pages. Ten
  // pages give the "pages 1 to 10" of the messages.
  static_cast<TTestPreviewPages*>(Report->PreviewPages())->PageCount = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Range.left(20).toStdString());
    Options().Clear();
    Service.Messages.clear();
    auto dialog = Shown();
    bool open = false;
    // Run() is not used here because the real OK button must be clicked on a visible dialog:
    // accepting hides it, while a refused range leaves it visible.
    Service.OnShowModal = [&](QDialog& shown) {
      shown.show();
      const Ui::TkboPrintDialog& ui = dialog->Controls();
      ui.PageNumbersRB->setChecked(true);
      ui.PageNumbersE->setText(c.Range);
      ui.OkB->click();
      open = shown.isVisible();
      // A dialog still open is answered with mrCancel, as if the user then gave up, so Execute
      // stores nothing.
      return shown.result() == QDialog::Accepted && !open ? int(mrOk) : int(mrCancel);
    };
    EXPECT_EQ(dialog->Execute(), c.Closes ? mrOk : mrCancel);
    EXPECT_EQ(open, !c.Closes);
    // An ASSERT, since the next check reads the first message.
    ASSERT_EQ(Service.Messages.size(), c.Message ? 1u : 0u);
    if (c.Message) {
      EXPECT_EQ(Service.Messages[0].Text, QString::fromUtf8(c.Message));
    }
    // An accepted range is stored as typed: "9-12" is not cut to the ten pages and "2,2" keeps its
    // repeat. After a refusal the options keep the empty text that Clear left.
    EXPECT_EQ(Options().PageNumbers, c.Closes ? c.Range : "");
  }
}

TEST_F(PrintDialogTest, CancelRestoresTheFirstPrinterAndKeepsTheOptions) {
  Options().Copies = 2;
  auto dialog = Shown();
  const Ui::TkboPrintDialog& ui = dialog->Controls();
  ui.PrintersCB->setCurrentIndex(1);
  dialog->PrintersCBClick();
  // Choosing a printer makes it current at once, before OK, which is why Cancel has to put the
  // first one back.
  EXPECT_EQ(kboPrinters().PrinterIndex(), 1);
  EXPECT_EQ(kboPrinters().Printer()->Name, "Beta");
  EXPECT_EQ(ui.WhereL1->text(), "Port of Beta");
  // The controls are changed and then cancelled, so the options must still hold 2 copies and no
  // range.
  Service.OnShowModal = [&](QDialog&) {
    ui.CopiesE->setValue(9);
    ui.PageNumbersRB->setChecked(true);
    ui.PageNumbersE->setText("4");
    return int(mrCancel);
  };
  EXPECT_EQ(dialog->Execute(), mrCancel);
  EXPECT_EQ(kboPrinters().PrinterIndex(), 0);
  EXPECT_EQ(Options().Copies, 2);
  EXPECT_EQ(Options().PageNumbers, "");
}

TEST_F(PrintDialogTest, ThePaperChosenStaysWhenTheNextPrinterHasIt) {
  // Beta lacks A5.
  TkboCustomPrinter* beta = kboPrinters().Items(1);
  beta->Init();
  // PaperIndex turns paper number 11 into its place in the list. The removal comes after Init and
  // must last until the dialog selects Beta, or the A5 case would find its paper there.
  beta->Papers.Delete(beta->PaperIndex(11));
  struct Case {
    const char* Paper;
    int Printer;
    const char* Shown;
  };
  const Case cases[] = {{A4, 1, A4}, {A5, 1, "Default"}, {A4, 0, A4}, {"Default", 1, "Default"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Paper) + " to " + std::to_string(c.Printer));
    // Starts on the other printer, so that the choice below is a real change in each case.
    kboPrinters().SetPrinterIndex(c.Printer == 0 ? 1 : 0);
    // In pmDefault the paper list is disabled; a scaling mode lets a paper be chosen.
    Options().PrintMode = pmScale;
    auto dialog = Shown();
    const Ui::TkboPrintDialog& ui = dialog->Controls();
    Pick(ui.PagPageSizeCB, c.Paper);
    ui.PrintersCB->setCurrentIndex(c.Printer);
    dialog->PrintersCBClick();
    EXPECT_EQ(ui.PagPageSizeCB->currentText(), c.Shown);
  }
}

TEST_F(PrintDialogTest, PrintModeSwitchesThePaperList) {
  auto dialog = Shown();
  const Ui::TkboPrintDialog& ui = dialog->Controls();
  ui.PrintModeCB->setCurrentIndex(pmJoin);
  dialog->PrintModeCBClick();
  EXPECT_TRUE(ui.PagPageSizeCB->isEnabled());
  EXPECT_EQ(ui.PagPageSizeCB->currentText(), A4);  // "Default" gives way to A4
  Pick(ui.PagPageSizeCB, A5);
  ui.PrintModeCB->setCurrentIndex(pmSplit);
  dialog->PrintModeCBClick();
  EXPECT_EQ(ui.PagPageSizeCB->currentText(), A5);  // a chosen paper stays
  // Going back to pmDefault drops even a chosen paper, unlike the change from joining to splitting
  // above.
  ui.PrintModeCB->setCurrentIndex(pmDefault);
  dialog->PrintModeCBClick();
  EXPECT_FALSE(ui.PagPageSizeCB->isEnabled());
  EXPECT_EQ(ui.PagPageSizeCB->currentText(), "Default");
}

TEST_F(PrintDialogTest, CopiesPictureFollowsCollation) {
  auto dialog = Shown();
  const Ui::TkboPrintDialog& ui = dialog->Controls();
  // The handler is called by hand after the box is set, then the widget is grabbed as it paints
  // itself. Both images are brought to RGB32, so that the comparison is of pixels and not of
  // formats.
  const auto picture = [&](bool collate) {
    ui.CollateCB->setChecked(collate);
    dialog->CollateCBClick();
    return ui.CopiesPB->grab().toImage().convertToFormat(QImage::Format_RGB32);
  };
  const auto expected = [&](const char* name) {
    QImage image(ui.CopiesPB->size(), QImage::Format_RGB32);
    image.fill(dialog->palette().window().color());
    // The painter is a temporary that ends with this statement, so the drawing is finished before
    // the image is returned.
    QPainter(&image).drawImage(0, 0, QImage(QStringLiteral(":/kbo/images/%1.png").arg(QLatin1String(name))));
    return image;
  };
  EXPECT_EQ(picture(true), expected("Collate"));
  EXPECT_EQ(picture(false), expected("NonCollate"));
}

TEST_F(PrintDialogTest, DuplexComesFromThePrinterSettings) {
  struct Case {
    int Setting;
    TkboDuplexMode Duplex;
  };
  // Device coding: 1 simplex, 2 vertical, 3 horizontal; -1 none keeps the choice.
  const Case cases[] = {{1, dmSimplex}, {2, dmVertical}, {3, dmHorizontal}, {-1, dmHorizontal}};
  auto dialog = Shown(dmHorizontal);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Setting);
    // Field and combo box are both reset, so a result from the case before cannot pass for this
    // one. With -1 they must stay at dmHorizontal.
    dialog->Duplex = dmHorizontal;
    dialog->Controls().DuplexCB->setCurrentIndex(dmHorizontal);
    kboPrinters().Printer()->Duplex = c.Setting;
    dialog->PropButtonClick();
    EXPECT_EQ(dialog->Duplex, c.Duplex);
    EXPECT_EQ(dialog->Controls().DuplexCB->currentIndex(), int(c.Duplex));
  }
  const auto& calls = static_cast<TkboRecordingPrinterBackend&>(kboPrinterBackend()).Calls;
  // One properties dialog for each of the four cases, the one without a duplex setting included.
  EXPECT_EQ(calls.count("PropertiesDlg"), 4);
}

TEST_F(PrintDialogTest, PrintToFileHandsThePrinterAPdfName) {
  QTemporaryDir dir;
  // The file is made empty and closed at the end of the block; it only has to exist for the
  // question about replacing it to come up.
  const QString existing = dir.filePath("old.pdf");
  {
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  struct Case {
    const char* What;
    QString Picked;            // empty: the file question is cancelled
    std::vector<int> Replace;  // answers to "replace it?"
    int Result;
    QString FileName;
  };
  const Case cases[] = {
      {"a raw printer name becomes a PDF", dir.filePath("out.prn"), {}, mrOk, dir.filePath("out.pdf")},
      {"a name without extension", dir.filePath("report"), {}, mrOk, dir.filePath("report.pdf")},
      {"the file question cancelled", {}, {}, mrCancel, "kept"},
      // The name asked about is the final one, old.pdf, not old.prn.
      {"replacing refused", dir.filePath("old.prn"), {IDNO}, mrCancel, "kept"},
      {"replacing confirmed", dir.filePath("old.prn"), {IDYES}, mrOk, existing},
      {"Return on the question keeps the file",
       dir.filePath("old.prn"),
       {TestDialogService::PressReturn},
       mrCancel,
       "kept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    kboPrinters().SetPrinterIndex(0);
    // A marker: where the dialog is cancelled the printer must still hold "kept", which shows that
    // no name was handed on.
    kboPrinters().Printer()->FileName = "kept";
    Service.Answers = c.Replace;
    Service.Messages.clear();
    auto dialog = Shown();
    const int result = Run(
        *dialog, [](const Ui::TkboPrintDialog& ui) { ui.FileCB->setChecked(true); }, c.Picked);
    EXPECT_EQ(result, c.Result);
    EXPECT_EQ(kboPrinters().Printer()->FileName, c.FileName);
    // As many questions as answers: none for a new name, one for the existing file.
    EXPECT_EQ(Service.Messages.size(), c.Replace.size());
    if (!c.Replace.empty()) {
      EXPECT_TRUE(Service.Messages[0].Text.contains("old.pdf"));
    }
  }
}

}  // namespace
