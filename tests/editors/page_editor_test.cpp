// The page options dialog on a printer of the recording backend: lengths in
// each unit, the paper box and the orientation, columns, what OK writes to
// the page and its subreports' pages, and the fields that keep it open.
#include <gtest/gtest.h>

#include <QLocale>

#include "editors/page/kboPageEditor.h"
#include "model/report/kboPage.h"
#include "model/report/kboSubreport.h"
#include "pages/printer/kboPrinter.h"
#include "pages/printer/kboRecordingPrinterBackend.h"
#include "platform/kernel/kboScopeGuard.h"
#include "tests/designer/test_designer.h"
#include "tests/preview/dialogs/dialog_testutil.h"

namespace {

using kbotest::AnswerWith;
using kbotest::Retype;

// Opens the page options dialog on a test designer's page, lets a callback play the user, and
// compares the page with what was entered. Run installs the callback, loads the form from the page
// in the units asked for and shows it; the callback works in the open dialog, and the page is
// checked once Run has returned. The page keeps its lengths in millimeters while the dialog shows
// centimeters, inches, pixels or characters, so the expected numbers differ by that conversion.
// Paper names are resolved through the global printers, which the fixture puts on a recording
// backend and resets afterwards.
constexpr int kA5 = 11;

// A copy of the page's paper and margins that a single == compares; the doubles must match
// exactly.
struct Paper {
  TPrinterOrientation Orientation;
  int Size;
  double Width, Height, Left, Top, Right, Bottom;
  bool operator==(const Paper&) const = default;
};

// The values are matched to the fields by position. Two doubles swapped here or in the struct
// would still compile.
Paper PaperOf(const TkboReportPage* page) {
  return {page->Orientation(), page->PaperSize(), page->PaperWidth(), page->PaperHeight(),
          page->LeftMargin,    page->TopMargin,   page->RightMargin,  page->BottomMargin};
}

class PageEditor : public ::testing::Test {
 protected:
  PageEditor() {
    kboSetPrinterBackend(std::make_unique<TkboRecordingPrinterBackend>(QStringList{"Office"}, "Office"));
    // Page belongs to the designer; the fixture only points to it and doesn't delete it.
    Page = designer.ReportPage();
    Page->SetDefaults();
  }
  ~PageEditor() override { kboSetPrinterBackend(nullptr); }

  // The dialog on Page as the user answers it; its modal result.
  int Run(std::function<void(TkboPageEditorForm&)> user, TkboDesignerUnits units = duCM) {
    // The callback must be installed before ShowModal. The form is gone when Run returns, so
    // callbacks copy out whatever a test compares later.
    AnswerWith<TkboPageEditorForm>(Dialogs, std::move(user));
    TkboPageEditorForm form;
    form.Load(Page, units);
    return Dialogs.ShowModal(form);
  }
  static void Choose(TkboPageEditorForm& d, int paper) { kbotest::ChoosePaper(d.SizeCB, paper); }
  static void Ok(TkboPageEditorForm& d) { d.OKB->click(); }

  TestDesigner designer;
  TkboReportPage* Page;
  TestDialogService Dialogs;
};

// Characters round to whole cells of 9.6 pixels across and 17 down, both
// ways: 83 characters are 210.82 mm.
TEST_F(PageEditor, LengthsInEachUnit) {
  // A default page is 210 by 297 mm with margins of 10. In pixels 210 mm is 210 / 25.4 * 96 =
  // 793.70, and 83 pixels are 21.96 mm. In characters the width is 793.70 / 9.6 = 82.7, shown as
  // 83, and a margin of 37.80 pixels is 4 characters across but 2 down.
  const struct {
    TkboDesignerUnits Units;
    QStringList Shown;  // width, height, left margin, top margin
    const char* Label;
    double TypedWidth;  // "83" typed as the width, in mm
  } cases[] = {
      {duCM, {"21", "29.70", "1", "1"}, "cm", 830},
      {duInches, {"8.27", "11.69", "0.39", "0.39"}, "in", 2108.2},
      {duPixels, {"793.70", "1122.52", "37.80", "37.80"}, "px", 21.96},
      {duChars, {"83", "66", "4", "2"}, "chr", 210.82},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    // The case before left a custom width and no side margins on the shared page.
    Page->SetDefaults();
    QStringList shown, labels;
    Run(
        [&](TkboPageEditorForm& d) {
          shown << d.WidthE->text() << d.HeightE->text() << d.MarginLeftE->text() << d.MarginTopE->text();
          for (QLabel* l : {d.UnitL1, d.UnitL2, d.UnitL3, d.UnitL4, d.UnitL5, d.UnitL6, d.UnitL7})
            labels << l->text();
          Retype(d.WidthE, QStringLiteral("83"));
          // In pixels the typed width is just 21.96 mm, of which the default side margins would
          // take 20.
          Retype(d.MarginLeftE, QStringLiteral("0"));
          Retype(d.MarginRightE, QStringLiteral("0"));
          Ok(d);
        },
        c.Units);
    EXPECT_EQ(shown, c.Shown);
    EXPECT_EQ(labels, QStringList(7, QString::fromUtf8(c.Label)));
    EXPECT_NEAR(Page->PaperWidth(), c.TypedWidth, 0.01);
    EXPECT_EQ(Page->PaperSize(), kboCustomPaper);
  }
}

// These cases never press OK: they read the size fields and the paper box while the dialog is
// open. Before sets up the page in millimeters, so 100 by 150 appears as 10 by 15 cm.
TEST_F(PageEditor, ThePaperBoxAndTheOrientation) {
  const struct {
    const char* Name;
    std::function<void()> Before;
    std::function<void(TkboPageEditorForm&)> User;
    QStringList Sizes;
    int Selected;
  } cases[] = {
      {"portrait to landscape turns A4 once",
       nullptr,
       [](auto& d) { d.LandscapeRB->click(); },
       {"29.70", "21"},
       kboDefaultPaper},
      {"and back",
       nullptr,
       [](auto& d) {
         d.LandscapeRB->click();
         // The second turn has to undo the exchange of the sides made by the first.
         d.PortraitRB->click();
       },
       {"21", "29.70"},
       kboDefaultPaper},
      {"picking Custom again keeps a custom size",
       [this] { Page->SetSizeAndDimensions(kboCustomPaper, 100, 150); },
       [](auto& d) {
         Choose(d, kboCustomPaper);
         Choose(d, kboCustomPaper);
       },
       {"10", "15"},
       kboCustomPaper},
      {"turning a custom size exchanges its sides",
       [this] { Page->SetSizeAndDimensions(kboCustomPaper, 100, 150); },
       [](auto& d) { d.LandscapeRB->click(); },
       {"15", "10"},
       kboCustomPaper},
      {"typing a width selects Custom and keeps the height",
       nullptr,
       [](auto& d) { Retype(d.WidthE, QStringLiteral("15")); },
       {"15", "29.70"},
       kboCustomPaper},
      {"a standard paper in the orientation chosen",
       nullptr,
       [](auto& d) {
         d.LandscapeRB->click();
         // The paper takes the orientation already chosen, so its longer side of 21 cm becomes the
         // width.
         Choose(d, kA5);
       },
       {"21", "14.80"},
       kA5},
  };
  kbotest::OnEachPrinter([&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.Name);
      Page->SetDefaults();
      // A nullptr in the table makes an empty std::function, which throws when called.
      if (c.Before) c.Before();
      // Stays empty if the callback never runs, and then matches no row.
      QStringList sizes;
      int selected = -1;
      Run([&](TkboPageEditorForm& d) {
        c.User(d);
        sizes = kbotest::PaperSizes(d);
        // The box holds names, so the printer turns the current one back into the number the table
        // uses.
        selected = kboPrinters().Printer()->PaperNameToNumber(d.SizeCB->currentText());
        // Checked inside the callback, since a widget counts as visible only while its dialog is
        // shown.
        EXPECT_EQ(d.LandscapeImg->isVisible(), d.LandscapeRB->isChecked());
      });
      EXPECT_EQ(sizes, c.Sizes);
      EXPECT_EQ(selected, c.Selected);
    }
  });
}

// No column count means one column across the printable width.
TEST_F(PageEditor, ColumnsAcrossThePrintableWidth) {
  // Paper of 21 cm less two margins of 1 leaves 19 to print on, so the second of two columns
  // starts at 9.50.
  Page->SetColumns(2);
  QString width, positions;
  Run([&](TkboPageEditorForm& d) {
    EXPECT_EQ(d.ColumnPositionsM->toPlainText(), QStringLiteral("0\n9.50"));
    // Taken as one column: it is 19 cm wide and starts at 0.
    d.UpDown1->setValue(0);
    width = d.ColumnWidthE->text();
    positions = d.ColumnPositionsM->toPlainText();
    d.UpDown1->setValue(3);
    Ok(d);
  });
  EXPECT_EQ(width, QStringLiteral("19"));
  EXPECT_EQ(positions, QStringLiteral("0"));
  EXPECT_EQ(Page->Columns(), 3);
  // What the dialog showed, to two decimals of a centimetre.
  EXPECT_DOUBLE_EQ(Page->ColumnWidth, 63.3);
  // Each position is rounded by itself: the third column starts at 12.667 cm, shown as 12.67 and
  // stored as 126.7, not as twice 63.3.
  EXPECT_EQ(Page->ColumnPositions()->Text(), QStringLiteral("0\n63.3\n126.7\n"));
}

// Positions go into the file with a point whatever the locale; both
// separators are read.
TEST_F(PageEditor, NumbersReadWithEitherSeparatorAndStoredFixed) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // The default locale is shared by the whole process, so it is put back however the test ends.
  const kbo::ScopeGuard restore([&] { QLocale::setDefault(before); });
  Page->SetColumns(2);
  Run([&](TkboPageEditorForm& d) {
    Retype(d.MarginTopE, QStringLiteral("1,25"));
    // In German the point groups thousands, so reading this as 1.25 takes more than the locale's
    // own rules.
    Retype(d.MarginBottomE, QStringLiteral("1.25"));
    d.ColumnPositionsM->setPlainText(QStringLiteral("0\n1,55\n2.5\n"));
    Ok(d);
  });
  EXPECT_DOUBLE_EQ(Page->TopMargin, 12.5);
  EXPECT_DOUBLE_EQ(Page->BottomMargin, 12.5);
  // 1,55 cm becomes 15.5 mm, written with a point under the German locale.
  EXPECT_EQ(Page->ColumnPositions()->Text(), QStringLiteral("0\n15.5\n25\n"));
}

TEST_F(PageEditor, OkWritesThePageAndEverySubreportPage) {
  auto* inner = kbo::Create<TkboReportPage>(designer.Report());
  inner->SetDefaults();
  auto* subreport = kbo::Create<TkboSubreport>(designer.Report());
  subreport->SetParent(Page);
  // This link is what ties the inner page to the page edited; the dialog itself is loaded with
  // Page alone.
  subreport->SetPage(inner);
  Run([&](TkboPageEditorForm& d) {
    d.LandscapeRB->click();
    Choose(d, kA5);
    Retype(d.MarginLeftE, QStringLiteral("2"));
    d.Tray1CB->setCurrentIndex(1);
    d.DuplexCB->setCurrentIndex(3);
    d.MirrorMarginsCB->setChecked(true);
    d.EndlessHeightCB->setChecked(true);
    Ok(d);
  });
  for (const TkboReportPage* page : {Page, inner}) {
    // Landscape A5 is 210 by 148 mm. The left margin of 2 cm becomes 20, and the other three keep
    // their default of 10.
    EXPECT_EQ(PaperOf(page), (Paper{poLandscape, kA5, 210, 148, 20, 10, 10, 10}));
    EXPECT_EQ(page->Duplex, dmSimplex);
    EXPECT_TRUE(page->MirrorMargins);
    EXPECT_TRUE(page->EndlessHeight);
    EXPECT_FALSE(page->EndlessWidth);
    // Row 1 of the tray box stands for the printer's bin at index 1; the page stores that bin's
    // number, not the row.
    EXPECT_EQ(page->Bin, kboPrinters().Printer()->BinNameToNumber(kboPrinters().Printer()->Bins.Get(1)));
  }
}

// Cancel, and OK on a field that can't be taken, leave the page as it was
// and the printer set as before the dialog; a field refused says what it
// takes, in the dialog's units.
TEST_F(PageEditor, NothingIsWrittenUnlessEveryFieldCanBeTaken) {
  // Every case begins with the paper turned to landscape A5, which is why the reasons quote a
  // height of 14.80 cm and a width of 21 cm.
  const struct {
    const char* Name;
    std::function<void(TkboPageEditorForm&)> User;
    const char* Marked;  // the field marked and focused, if any
    const char* Reason;  // the message then shown
    TkboDesignerUnits Units = duCM;
  } cases[] = {
      {"cancel", [](auto& d) { d.CancelB->click(); }, nullptr, nullptr},
      {"no number in the top margin",
       [](auto& d) {
         Retype(d.MarginTopE, QStringLiteral("abc"));
         Ok(d);
       },
       "MarginTopE",
       "The top margin must be a number from 0 cm up, and the top and bottom margins together less than the "
       "paper height of 14.80 cm."},
      {"margins wider than the paper",
       [](auto& d) {
         // 12 + 9 is exactly the width of 21 cm. The sum must be less than the width, so this is
         // refused, and the right margin is the one marked.
         Retype(d.MarginLeftE, QStringLiteral("12"));
         Retype(d.MarginRightE, QStringLiteral("9"));
         Ok(d);
       },
       "MarginRightE",
       "The right margin must be a number from 0 cm up, and the left and right margins together less than "
       "the "
       "paper width of 21 cm."},
      {"a negative column width",
       [](auto& d) {
         Retype(d.ColumnWidthE, QStringLiteral("-1"));
         Ok(d);
       },
       "ColumnWidthE", "The column width must be a number from 0 cm up."},
      {"a bad column position",
       [](auto& d) {
         d.ColumnPositionsM->setPlainText(QStringLiteral("0\nx"));
         Ok(d);
       },
       "ColumnPositionsM", "Each column position must be a number, in cm."},
      {"a width of 0",
       [](auto& d) {
         Retype(d.WidthE, QStringLiteral("0"));
         Ok(d);
       },
       "WidthE", "The paper width must be a number above 0 and at most 1000 cm."},
      {"a height past the largest paper, in inches",
       [](auto& d) {
         // The limit of 1000 cm is 393.70 inches, so 394 is just past it.
         Retype(d.HeightE, QStringLiteral("394"));
         Ok(d);
       },
       "HeightE", "The paper height must be a number above 0 and at most 393.70 in.", duInches},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Page->SetDefaults();
    Dialogs.Messages.clear();
    const Paper before = PaperOf(Page);
    const TkboCustomPrinter& printer = *kboPrinters().Printer();
    // The tuple holds copies, while printer is a reference that shows the state after the dialog.
    const auto printerBefore = std::tuple(printer.Paper, printer.PaperWidth, printer.Orientation);
    bool open = false;
    QString focused;
    const int result = Run(
        [&](TkboPageEditorForm& d) {
          // Valid changes made ahead of the case's own, so a partial write to the page or a
          // printer left changed would show.
          d.LandscapeRB->click();
          Choose(d, kA5);
          c.User(d);
          // Read before Run returns, when the dialog has closed in any case.
          open = d.isVisible();
          if (QWidget* bad = d.BadField()) focused = bad->objectName();
        },
        c.Units);
    // A refused OK sets no result, so these cases end as cancelled too.
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(PaperOf(Page), before);
    EXPECT_EQ(std::tuple(printer.Paper, printer.PaperWidth, printer.Orientation), printerBefore);
    // The row for Cancel marks no field and must bring no message.
    if (c.Marked) {
      EXPECT_TRUE(open);
      EXPECT_EQ(focused, QString::fromLatin1(c.Marked));
      ASSERT_EQ(Dialogs.Messages.size(), 1u);
      EXPECT_EQ(Dialogs.Messages[0].Text, QString::fromLatin1(c.Reason));
    } else {
      EXPECT_TRUE(Dialogs.Messages.empty());
    }
  }
}

}  // namespace
