// The page settings dialog on a printer of the recording backend: the values
// shown in the designer's unit, the paper box and the orientation, what OK
// stores on the page, and the fields that keep the dialog open instead.
#include <gtest/gtest.h>

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "pages/printer/kboPrinter.h"
#include "pages/printer/kboRecordingPrinterBackend.h"
#include "platform/io/kboIniFile.h"
#include "platform/kernel/kboScopeGuard.h"
#include "preview/dialogs/kboPreviewPageSettings.h"
#include "tests/preview/dialogs/dialog_testutil.h"
#include "tests/settings_file.h"

namespace {

using kbotest::AnswerWith;
using kbotest::Retype;

// Drives the real page settings form through simulated clicks and typing, then compares what its
// fields showed or what the page holds afterwards. The fixture builds a report with one page and a
// settings file, and Run builds a new form on that page per call. The form is gone when Run
// returns, so the user callbacks copy field texts and states into locals of the test. Fields are
// in centimetres or inches while the page stores millimetres. Page, printer and recorded messages
// outlive a Run, so table tests reset whichever of them the next case depends on.
constexpr int kA5 = 11;
constexpr int kUnlisted = 200;

// What the page holds, as compared before and after a dialog.
struct Paper {
  // The field order is a contract: PageNow and the Expected values fill this struct by position,
  // with the margins as left, top, right, bottom.
  TPrinterOrientation Orientation;
  int Size;
  double Width, Height, Left, Top, Right, Bottom;
  // Compares the doubles without tolerance, so a typed 20.5 cm must come back as exactly 205 mm.
  bool operator==(const Paper&) const = default;
};

// The report owns the page. Page is a plain pointer that is valid until TearDown frees Report, and
// it must not be freed on its own.
class PageSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    kboSetPrinterBackend(std::make_unique<TkboRecordingPrinterBackend>(QStringList{"Office"}, "Office"));
    Report = kbo::Create<TkboReport>(nullptr);
    Report->SetIniFile(kbotest::OwnSettingsName(Dir));
    Page = kbo::Create<TkboReportPage>(Report);
    Page->SetDefaults();
  }
  void TearDown() override {
    TObject::Free(Report);
    kboSetPrinterBackend(nullptr);
  }
  // Takes effect on the next Run, whose new form looks the unit up. Tests that never call this see
  // centimetres.
  void SetUnits(int units) {
    Report->GetIniFile()->WriteInteger(QStringLiteral("Form5.TkboDesignerForm"), QStringLiteral("Units"),
                                       units);
  }
  // The dialog on Page as the user answers it; its modal result.
  int Run(std::function<void(TkboPageSettingsForm&)> user) {
    // The callback stays installed in Dialogs until the next Run replaces it. The result is mrOk
    // only when the form has closed as accepted; a form still open counts as mrCancel.
    AnswerWith<TkboPageSettingsForm>(Dialogs, std::move(user));
    TkboPageSettingsForm form;
    // The aliasing constructor with an empty owner gives a shared_ptr that points at Page but
    // never deletes it. An owning pointer would destroy the page with the form, and the report
    // would then hold a dead object.
    form.Page = std::shared_ptr<TkboReportPage>(std::shared_ptr<TkboReportPage>(), Page);  // the report's
    form.Report = Report;
    return Dialogs.ShowModal(form);
  }
  Paper PageNow() const {
    return {Page->Orientation(), Page->PaperSize(), Page->PaperWidth(), Page->PaperHeight(),
            Page->LeftMargin,    Page->TopMargin,   Page->RightMargin,  Page->BottomMargin};
  }
  static void Choose(TkboPageSettingsForm& d, int paper) { kbotest::ChoosePaper(d.SizeCB, paper); }
  // The page as each case starts from: the current printer's A4, upright.
  void UprightA4() {
    // Cases leave the page changed, for instance with margins of 15, 0, 20 and 25 mm, so defaults
    // come first to restore the 10 mm margins. Call this after the printer backend is switched,
    // because the default paper is the current printer's.
    Page->SetDefaults();
    Page->SetOrientation(poPortrait);
    Page->SetPaperSize(kboDefaultPaper);
  }

  QTemporaryDir Dir;
  TkboReport* Report = nullptr;
  TkboReportPage* Page = nullptr;
  // Messages pile up over several Run calls in a test; nothing here clears them except the bad
  // fields test.
  TestDialogService Dialogs;
};

TEST_F(PageSettings, ValuesShowInTheDesignersUnit) {
  struct Case {
    int Units;
    QStringList Shown;  // width, height, left margin
    const char* Label;
  };
  // A4 is 210 by 297 mm with 10 mm margins: 210 / 25.4 = 8.2677 shows as 8.27, and 10 / 25.4 as
  // 0.39. Whole numbers show without decimals and others with two, hence 21 beside 29.70. A low
  // byte of 1 means inches, and the other values tried fall back to centimetres.
  const Case cases[] = {
      {1, {"8.27", "11.69", "0.39"}, "in"},
      {0, {"21", "29.70", "1"}, "cm"},
      {2, {"21", "29.70", "1"}, "cm"},
      {3, {"21", "29.70", "1"}, "cm"},
      {7, {"21", "29.70", "1"}, "cm"},
      {0x101, {"8.27", "11.69", "0.39"}, "in"},  // only the low byte counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Units);
    SetUnits(c.Units);
    QStringList shown, labels;
    Run([&](TkboPageSettingsForm& d) {
      shown << d.WidthE->text() << d.HeightE->text() << d.MarginLeftE->text();
      for (QLabel* l : {d.UnitL1, d.UnitL2, d.UnitL3, d.UnitL4, d.UnitL5, d.UnitL6}) labels << l->text();
      EXPECT_EQ(d.SizeCB->currentText(), QString::fromLatin1(kboPaperNames()[8]));
    });
    EXPECT_EQ(shown, c.Shown);
    // Six copies of the one label, so a single unit label left in the wrong unit fails the case.
    EXPECT_EQ(labels, QStringList(6, QString::fromUtf8(c.Label)));
  }
}

TEST_F(PageSettings, TheUnitComesFromTheSettingsFileInTheConfigurationFolder) {
  // Must precede SetIniFile: test mode redirects Qt's standard locations, which keeps the user's
  // real configuration folder out of the test.
  QStandardPaths::setTestModeEnabled(true);
  const kbo::ScopeGuard off([] { QStandardPaths::setTestModeEnabled(false); });
  Report->SetIniFile(QStringLiteral("kbo-page-settings-test.ini"));
  const QString file = Report->GetIniFile()->FileName();
  // Guards run in reverse order, so the file is removed before test mode ends. The lambda refers
  // to file, which is declared earlier and therefore outlives it.
  const kbo::ScopeGuard remove([&] { QFile::remove(file); });
  EXPECT_EQ(QFileInfo(file).absolutePath(),
            QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
  // Inches differ from the centimetres shown when no unit is set, so the label proves that the
  // value was read from this file.
  SetUnits(1);
  QString label;
  Run([&](TkboPageSettingsForm& d) { label = d.UnitL1->text(); });
  EXPECT_EQ(label, QStringLiteral("in"));
}

TEST_F(PageSettings, CaptionsAndTheCurrentPageChoice) {
  QStringList shown;
  // Starts as the opposite of the expected value, so the check also fails if the callback never
  // ran.
  bool applyToAll = true;
  Run([&](TkboPageSettingsForm& d) {
    shown << d.windowTitle() << d.SizeL->title() << d.WidthL->text() << d.HeightL->text()
          << d.OrientationL->title() << d.PortraitRB->text() << d.LandscapeRB->text() << d.MarginsL->title()
          << d.LeftL->text() << d.TopL->text() << d.RightL->text() << d.BottomL->text() << d.OtherL->title()
          << d.ApplyToCurRB->text() << d.ApplyToAllRB->text() << d.OKB->text() << d.CancelB->text();
    applyToAll = d.GetApplyToAll();
  });
  EXPECT_EQ(shown, (QStringList{"Page Settings", "Size", "Width", "Height", "Orientation", "Portrait",
                                "Landscape", "Margins", "Left", "Top", "Right", "Bottom", "Other",
                                "Apply to the current page", "Apply to all pages", "OK", "Cancel"}));
  EXPECT_FALSE(applyToAll);
}

TEST_F(PageSettings, ThePaperBoxAndTheOrientation) {
  struct Case {
    const char* Name;
    // Runs after UprightA4, on top of the upright A4 page; null leaves that page as it is.
    std::function<void()> Before;  // on the page
    std::function<void(TkboPageSettingsForm&)> User;
    QStringList Sizes;  // the fields afterwards
    int Selected;       // the paper selected afterwards
    bool Landscape;     // the button checked
  };
  const Case cases[] = {
      {"an unlisted paper opens as the custom size",
       [this] { Page->SetSizeAndDimensions(kUnlisted, 100, 150); },
       [](TkboPageSettingsForm&) {},
       {"10", "15"},
       kboCustomPaper,
       false},
      {"typing selects the custom size",
       nullptr,
       [](auto& d) { Retype(d.WidthE, QStringLiteral("15")); },
       {"15", "29.70"},
       kboCustomPaper,
       false},
      {"landscape turns a custom sheet",
       [this] { Page->SetSizeAndDimensions(kboCustomPaper, 100, 150); },
       [](auto& d) { d.LandscapeRB->click(); },
       {"15", "10"},
       kboCustomPaper,
       true},
      {"choosing the custom size keeps the size",
       nullptr,
       [](auto& d) { Choose(d, kboCustomPaper); },
       {"21", "29.70"},
       kboCustomPaper,
       false},
      {"a standard paper fills the size",
       nullptr,
       [](auto& d) { Choose(d, kA5); },
       {"14.80", "21"},
       kA5,
       false},
      {"in the orientation chosen",
       nullptr,
       [](auto& d) {
         // Order matters here: with landscape already on, A5's 148 by 210 mm must be filled in
         // turned, as 21 by 14.80.
         d.LandscapeRB->click();
         Choose(d, kA5);
       },
       {"21", "14.80"},
       kA5,
       true},
      {"a reverse orientation checks its kind",
       [this] { Page->SetOrientation(poReverseLandscape); },
       [](TkboPageSettingsForm&) {},
       {"29.70", "21"},
       kboDefaultPaper,
       true},
      {"a bad width does not stop the box",
       nullptr,
       [](auto& d) {
         // The unreadable width is overwritten by A5's 14.80 by 21, which landscape then swaps to
         // 21 by 14.80. No message may appear on the way, since fields are judged on OK.
         Retype(d.WidthE, QStringLiteral("abc"));
         Choose(d, kA5);
         d.LandscapeRB->click();
       },
       {"21", "14.80"},
       kA5,
       true},
  };
  kbotest::OnEachPrinter([&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.Name);
      UprightA4();
      if (c.Before) c.Before();
      QStringList sizes;
      int selected = -1;
      bool landscape = false;
      // No case presses OK, so the page is not written and the result is ignored.
      Run([&](TkboPageSettingsForm& d) {
        c.User(d);
        sizes = kbotest::PaperSizes(d);
        // Compares paper numbers, not box positions, because a paper's position comes from the
        // current printer's own list.
        selected = kboPrinters().Printer()->PaperNameToNumber(d.SizeCB->currentText());
        landscape = d.LandscapeRB->isChecked();
        EXPECT_NE(d.PortraitRB->isChecked(), landscape);
        // isVisible is true only while the dialog itself is shown, so the pictures have to be
        // checked inside the callback.
        EXPECT_EQ(d.LandscapeImg->isVisible(), landscape);
        EXPECT_EQ(d.PortraitImg->isVisible(), !landscape);
      });
      EXPECT_EQ(sizes, c.Sizes);
      EXPECT_EQ(selected, c.Selected);
      EXPECT_EQ(landscape, c.Landscape);
      EXPECT_TRUE(Dialogs.Messages.empty());
    }
  });
}

TEST_F(PageSettings, OkStoresThePaperOnThePage) {
  struct Case {
    const char* Name;
    std::function<void(TkboPageSettingsForm&)> User;
    Paper Expected;
  };
  const Case cases[] = {
      {"a typed size is custom",
       [](auto& d) {
         Retype(d.WidthE, QStringLiteral("15"));
         // The comma is read as a decimal separator: 20,5 cm is stored as 205 mm.
         Retype(d.HeightE, QStringLiteral("20,5"));
       },
       {poPortrait, kboCustomPaper, 150, 205, 10, 10, 10, 10}},
      {"a standard size whatever the fields show",
       [](auto& d) {
         Choose(d, kA5);
         // With signals on, setText would count as typing and switch the box to the custom size.
         // Blocking them leaves A5 selected beside a width of 3, and OK must still store 148 by
         // 210.
         d.WidthE->blockSignals(true);
         d.WidthE->setText(QStringLiteral("3"));
         d.WidthE->blockSignals(false);
       },
       {poPortrait, kA5, 148, 210, 10, 10, 10, 10}},
      {"margins as typed, unrotated",
       [](auto& d) {
         // Turning the sheet swaps 210 by 297 to 297 by 210 but moves no margin: 1.5 typed as left
         // is stored as 15 mm on the left.
         d.LandscapeRB->click();
         Retype(d.MarginLeftE, QStringLiteral("1.5"));
         Retype(d.MarginTopE, QStringLiteral("0"));
         Retype(d.MarginRightE, QStringLiteral("2"));
         Retype(d.MarginBottomE, QStringLiteral("2.5"));
       },
       {poLandscape, kboDefaultPaper, 297, 210, 15, 0, 20, 25}},
  };
  kbotest::OnEachPrinter([&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.Name);
      UprightA4();
      EXPECT_EQ(Run([&](TkboPageSettingsForm& d) {
                  c.User(d);
                  d.OKB->click();
                }),
                mrOk);
      EXPECT_EQ(PageNow(), c.Expected);
    }
  });
}

TEST_F(PageSettings, AReverseOrientationStaysUnlessTheUserTurnsThePage) {
  for (const bool turn : {false, true}) {
    SCOPED_TRACE(turn);
    // Sets the page upright first so that both rounds turn it from the same state, whatever the
    // previous round stored.
    Page->SetOrientation(poPortrait);
    Page->SetOrientation(poReverseLandscape);
    Run([&](TkboPageSettingsForm& d) {
      // Reverse landscape shares the landscape button, so an untouched OK must not flatten it to
      // plain landscape.
      if (turn) d.PortraitRB->click();
      d.OKB->click();
    });
    EXPECT_EQ(Page->Orientation(), turn ? poPortrait : poReverseLandscape);
  }
}

TEST_F(PageSettings, BadFieldsKeepTheDialogOpenAndThePageAsItWas) {
  struct Case {
    const char* Name;
    // A pointer to member, because the form does not exist until Run builds it; d.*c.Field then
    // finds the widget in that form.
    QLineEdit* Ui::kboPreviewPageSettings::*Field;
    const char* Text;
  };
  // The limits themselves are refused: 0.5 + 29.2 equals the 29.70 width and 1 + 20 equals the 21
  // height, leaving no printable area. 1e9 is a readable number, so it fails on range and not on
  // parsing.
  const Case cases[] = {
      {"text", &Ui::kboPreviewPageSettings::WidthE, "wide"},
      {"zero", &Ui::kboPreviewPageSettings::HeightE, "0"},
      {"past 10,000 mm", &Ui::kboPreviewPageSettings::WidthE, "1e9"},
      {"a negative margin", &Ui::kboPreviewPageSettings::MarginTopE, "-1"},
      {"a margin that is no number", &Ui::kboPreviewPageSettings::MarginBottomE, "x"},
      // Landscape A4: 29.70 by 21 cm, the left margin 0.5 and the top 1.
      {"margins as wide as the paper", &Ui::kboPreviewPageSettings::MarginRightE, "29.2"},
      {"margins as high as the paper", &Ui::kboPreviewPageSettings::MarginBottomE, "20"},
  };
  const Paper before = PageNow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Exactly one message is expected per case, so those of the previous case have to go.
    Dialogs.Messages.clear();
    bool open = false, focused = false;
    const int result = Run([&](TkboPageSettingsForm& d) {
      // Changes beside the bad field are not applied either.
      d.LandscapeRB->click();
      Retype(d.MarginLeftE, QStringLiteral("0.5"));
      Retype(d.*c.Field, QString::fromUtf8(c.Text));
      d.OKB->click();
      open = d.isVisible();
      // focusWidget gives the dialog's own focus child, which does not require the window to be
      // active on the screen.
      focused = d.focusWidget() == d.*c.Field;
    });
    EXPECT_TRUE(open);
    EXPECT_TRUE(focused);
    // Here mrCancel stands for a dialog still open, not for a press of Cancel.
    EXPECT_EQ(result, mrCancel);
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_TRUE(Dialogs.Messages[0].Text.startsWith(QStringLiteral("Invalid value")));
    EXPECT_EQ(PageNow(), before);
  }
}

// Not on the page, nor on the printer the preview and printing use.
TEST_F(PageSettings, CancelChangesNothing) {
  const Paper before = PageNow();
  const TkboCustomPrinter& printer = *kboPrinters().Printer();
  // std::tuple copies the values, which matters because printer is a reference to the live object;
  // std::tie would compare the printer with itself.
  const auto printerBefore = std::tuple(printer.Paper, printer.PaperWidth, printer.Orientation);
  Run([](TkboPageSettingsForm& d) {
    d.LandscapeRB->click();
    Choose(d, kA5);
    Retype(d.MarginLeftE, QStringLiteral("3"));
    d.CancelB->click();
  });
  EXPECT_EQ(PageNow(), before);
  EXPECT_EQ(std::tuple(printer.Paper, printer.PaperWidth, printer.Orientation), printerBefore);
}

// A printer that can't be used: turning the sheet reports it, and the flag
// that stops the change handlers is cleared all the same, so typing still
// selects the custom size and OK stores it.
TEST_F(PageSettings, AnUnusablePrinterIsReportedAndTheDialogGoesOn) {
  auto backend = std::make_unique<TkboRecordingPrinterBackend>(QStringList{"Office"}, "Office");
  // Has to be set before the backend is handed over by the move below. The page got its A4 size in
  // SetUp, while the printer was still usable.
  backend->Invalid << QStringLiteral("Office");
  kboSetPrinterBackend(std::move(backend));
  const int result = Run([](TkboPageSettingsForm& d) {
    d.LandscapeRB->click();
    Retype(d.WidthE, QStringLiteral("12"));
    // The first entry of the box is the custom size.
    EXPECT_EQ(d.SizeCB->currentIndex(), 0);
    d.OKB->click();
  });
  EXPECT_EQ(result, mrOk);
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0].Text, QStringLiteral("Printer selected is not valid"));
  EXPECT_EQ(Page->PaperSize(), kboCustomPaper);
  EXPECT_EQ(Page->PaperWidth(), 120);
  // The failed turn swapped nothing: the height is still upright A4's 297, and only the typed 12
  // cm changed the width.
  EXPECT_EQ(Page->PaperHeight(), 297);
}

}  // namespace
