/*
 * Checks which fields Clear resets and which Assign copies in the engine, preview, print and
 * report options. A test moves an object away from its defaults, through a Change overload or by
 * hand, then clears it or assigns it to a fresh object and reads the fields back. The two
 * operations cover different sets of fields, so each class has its own expectations. A field that
 * kept its default in the source would prove nothing, as copied, skipped and reset would look
 * alike.
 */
#include <gtest/gtest.h>

#include "model/report/kboEngineOptions.h"
#include "model/report/kboPreviewOptions.h"
#include "model/report/kboPrintOptions.h"
#include "model/report/kboReportOptions.h"
#include "platform/graphics/kboPicture.h"

namespace {
// Every option set to something other than its default.
void Change(TkboEngineOptions& o) {
  o.SetConvertNulls(false);
  o.SetDoublePass(true);
  o.SetMaxMemSize(64);
  o.SetPrintIfEmpty(false);
  o.SetNewSilentMode(simReThrow);
  o.SetTempDir("/var/tmp");
  o.SetUseFileCache(true);
  o.SetIgnoreDevByZero(true);
  o.SetDestroyForms(false);
  o.SetUseGlobalDataSetList(false);
  o.SetUnattended(true);
}

// SwapPageSize, Duplex and OutputFile must differ from their defaults here, since the test expects
// Assign to leave exactly these behind.
void Change(TkboPrintOptions& o) {
  o.Copies = 3;
  o.Collate = false;
  o.PageNumbers = "1,3-5";
  o.Printer = "Office";
  o.PrintMode = pmSplit;
  o.PrintOnSheet = 9;
  o.PrintPages = ppOdd;
  o.Reverse = true;
  o.ShowDialog = false;
  o.SwapPageSize = true;
  o.Duplex = dmVertical;
  o.OutputFile = "out.prn";
  o.SheetGap = 7;
}

void Change(TkboReportOptions& o) {
  o.Author = "Ada";
  o.Compressed = true;
  o.ConnectionName = "db";
  // Both dates are small, so that a new date put in by Clear can be recognised as one above 2000.
  o.CreateDate = 1000;
  o.Description()->Add("About");
  o.InitString = "init";
  o.Name = "Sales";
  o.LastChange = 2000;
  o.Password = "secret";
  // The bitmap is gone when this function returns, but the picture is read later, so SetGraphic
  // has to take a copy. The uneven size of 2 by 3 would also show swapped dimensions.
  TBitmap bitmap;
  bitmap.SetSize(2, 3);
  o.Picture()->SetGraphic(&bitmap);
  o.VersionBuild = "4";
  o.VersionMajor = "1";
  o.VersionMinor = "2";
  o.VersionRelease = "3";
  o.AcceptedPassword = "secret";
  o.SuppliedPassword = "given";
  o.OptionsOnly = true;
}
}  // namespace

TEST(EngineOptions, DefaultsAndClear) {
  TkboEngineOptions o;
  EXPECT_TRUE(o.ConvertNulls());
  EXPECT_FALSE(o.DoublePass());
  EXPECT_EQ(o.MaxMemSize(), 10);
  EXPECT_TRUE(o.PrintIfEmpty());
  EXPECT_EQ(o.NewSilentMode(), simMessageBoxes);
  EXPECT_TRUE(o.TempDir().isEmpty());
  EXPECT_FALSE(o.UseFileCache());
  EXPECT_FALSE(o.IgnoreDevByZero());
  EXPECT_TRUE(o.DestroyForms());
  EXPECT_TRUE(o.UseGlobalDataSetList());
  EXPECT_FALSE(o.Unattended());

  Change(o);
  o.Clear();  // only three options go back
  EXPECT_TRUE(o.ConvertNulls());
  EXPECT_FALSE(o.IgnoreDevByZero());
  EXPECT_FALSE(o.DoublePass());
  // From here on the values are those from Change, not the defaults: 64 where a new object has 10.
  EXPECT_EQ(o.MaxMemSize(), 64);
  EXPECT_FALSE(o.PrintIfEmpty());
  EXPECT_EQ(o.NewSilentMode(), simReThrow);
  EXPECT_EQ(o.TempDir(), "/var/tmp");
  EXPECT_TRUE(o.UseFileCache());
  EXPECT_FALSE(o.DestroyForms());
  EXPECT_FALSE(o.UseGlobalDataSetList());
  EXPECT_TRUE(o.Unattended());
}

TEST(EngineOptions, SilentModeIsABooleanViewOfNewSilentMode) {
  TkboEngineOptions o;
  EXPECT_FALSE(o.SilentMode());
  o.SetNewSilentMode(simReThrow);
  // simReThrow counts as not silent, so the boolean cannot tell it from simMessageBoxes. Writing
  // false therefore always ends in simMessageBoxes, and a former simReThrow is lost.
  EXPECT_FALSE(o.SilentMode());
  o.SetSilentMode(true);
  EXPECT_EQ(o.NewSilentMode(), simSilent);
  EXPECT_TRUE(o.SilentMode());
  o.SetSilentMode(false);
  EXPECT_EQ(o.NewSilentMode(), simMessageBoxes);
}

TEST(EngineOptions, AssignCarriesThePublishedOptionsOnly) {
  TkboEngineOptions source, target;
  Change(source);
  target.Assign(&source);
  EXPECT_FALSE(target.ConvertNulls());
  EXPECT_TRUE(target.DoublePass());
  EXPECT_EQ(target.MaxMemSize(), 64);
  EXPECT_FALSE(target.PrintIfEmpty());
  EXPECT_EQ(target.NewSilentMode(), simReThrow);
  EXPECT_EQ(target.TempDir(), "/var/tmp");
  EXPECT_TRUE(target.UseFileCache());
  EXPECT_TRUE(target.IgnoreDevByZero());
  // The unpublished fields stay.
  EXPECT_TRUE(target.DestroyForms());
  EXPECT_TRUE(target.UseGlobalDataSetList());
  EXPECT_FALSE(target.Unattended());

  // The target already holds changed values, so a reset caused by the foreign class would show as
  // well as a copy: 64 would fall back to 10.
  TkboPrintOptions other;  // another class changes nothing
  target.Assign(&other);
  EXPECT_EQ(target.MaxMemSize(), 64);
}

TEST(PreviewOptions, DefaultsClearAndAssign) {
  TkboPreviewOptions o;
  // The mask has the twelve lowest bits set, so pbExportQuick lies within it and pbNoClose does
  // not.
  EXPECT_EQ(o.Buttons.Bits(), 0x0FFFu);
  EXPECT_TRUE(o.Buttons.Contains(pbExportQuick));
  EXPECT_FALSE(o.Buttons.Contains(pbNoClose));
  EXPECT_TRUE(o.AllowEdit && o.DoubleBuffered && o.Maximized && o.Modal && o.OutlineExpand);
  EXPECT_FALSE(o.MDIChild || o.OutlineVisible || o.ThumbnailVisible || o.ShowCaptions ||
               o.PictureCacheInFile);
  EXPECT_EQ(o.OutlineWidth, 120);
  EXPECT_EQ(o.PagesInCache, 50);
  EXPECT_EQ(o.Zoom, 1.0);
  EXPECT_EQ(o.ZoomMode, zmDefault);

  o.Buttons = TkboPreviewButtons{pbPrint, pbNoEmail};
  o.Modal = false;
  o.OutlineExpand = false;
  o.OutlineVisible = true;
  o.OutlineWidth = 200;
  o.PagesInCache = 5;
  o.ThumbnailVisible = true;
  o.Zoom = 1.5;
  o.ZoomMode = zmManyPages;

  TkboPreviewOptions copy;
  copy.Assign(&o);  // every published option
  EXPECT_EQ(copy.Buttons, o.Buttons);
  EXPECT_FALSE(copy.Modal);
  EXPECT_FALSE(copy.OutlineExpand);
  EXPECT_EQ(copy.OutlineWidth, 200);
  EXPECT_EQ(copy.Zoom, 1.5);
  EXPECT_EQ(copy.ZoomMode, zmManyPages);

  o.Clear();  // the outline, thumbnails and cache only
  EXPECT_TRUE(o.OutlineExpand);
  EXPECT_FALSE(o.OutlineVisible);
  EXPECT_EQ(o.OutlineWidth, 120);
  EXPECT_EQ(o.PagesInCache, 50);
  EXPECT_FALSE(o.ThumbnailVisible);
  // The buttons, the modal flag and the zoom keep what was set above, so Clear does not give back
  // a default object.
  EXPECT_EQ(o.Buttons, (TkboPreviewButtons{pbPrint, pbNoEmail}));
  EXPECT_FALSE(o.Modal);
  EXPECT_EQ(o.Zoom, 1.5);
}

TEST(PrintOptions, ClearKeepsSwapPageSizeAndAssignLeavesTheJobFields) {
  TkboPrintOptions o;
  EXPECT_EQ(o.Copies, 1);
  EXPECT_TRUE(o.Collate);
  EXPECT_EQ(o.Printer, "Default");
  EXPECT_EQ(o.PrintMode, pmDefault);
  EXPECT_EQ(o.PrintPages, ppAll);
  EXPECT_TRUE(o.ShowDialog);
  EXPECT_FALSE(o.SwapPageSize);
  EXPECT_EQ(o.Duplex, dmNone);
  EXPECT_EQ(o.SheetGap, 3);

  Change(o);
  TkboPrintOptions copy;
  copy.Assign(&o);
  EXPECT_EQ(copy.Copies, 3);
  EXPECT_FALSE(copy.Collate);
  EXPECT_EQ(copy.PageNumbers, "1,3-5");
  EXPECT_EQ(copy.Printer, "Office");
  EXPECT_EQ(copy.PrintMode, pmSplit);
  EXPECT_EQ(copy.PrintOnSheet, 9);
  EXPECT_EQ(copy.PrintPages, ppOdd);
  EXPECT_TRUE(copy.Reverse);
  EXPECT_FALSE(copy.ShowDialog);
  EXPECT_EQ(copy.SheetGap, 7);
  // The source holds true, dmVertical and "out.prn" in these three, so defaults in the copy mean
  // that Assign passed them over.
  EXPECT_FALSE(copy.SwapPageSize);
  EXPECT_EQ(copy.Duplex, dmNone);
  EXPECT_TRUE(copy.OutputFile.isEmpty());

  o.Clear();
  EXPECT_EQ(o.Copies, 1);
  EXPECT_EQ(o.Printer, "Default");
  EXPECT_TRUE(o.PageNumbers.isEmpty());
  EXPECT_EQ(o.Duplex, dmNone);
  EXPECT_EQ(o.SheetGap, 3);
  // Clear and Assign differ in what they skip: Duplex is reset by Clear though Assign does not
  // copy it, while SwapPageSize and OutputFile are left alone by both.
  EXPECT_TRUE(o.SwapPageSize);
  EXPECT_EQ(o.OutputFile, "out.prn");
}

TEST(ReportOptions, AssignCarriesThePasswordButNotTheAcceptedOne) {
  TkboReportOptions o(nullptr), copy(nullptr);
  EXPECT_GT(o.CreateDate, 0);
  // Exact equality needs both dates to come from one reading of the clock, since two readings
  // could differ.
  EXPECT_EQ(o.CreateDate, o.LastChange);
  EXPECT_FALSE(o.OptionsOnly);
  Change(o);
  copy.Assign(&o);
  EXPECT_EQ(copy.Author, "Ada");
  EXPECT_TRUE(copy.Compressed);
  EXPECT_EQ(copy.ConnectionName, "db");
  EXPECT_EQ(copy.CreateDate, 1000);
  EXPECT_EQ(copy.Description()->Text(), o.Description()->Text());
  EXPECT_NE(copy.Description(), o.Description());  // a copy, not the list itself
  EXPECT_EQ(copy.InitString, "init");
  EXPECT_EQ(copy.Name, "Sales");
  EXPECT_EQ(copy.LastChange, 2000);
  EXPECT_EQ(copy.Password, "secret");
  EXPECT_EQ(copy.Picture()->Width(), 2);
  // Joined in the order build, major, minor, release, so "4", "1", "2" and "3" make "4123", and a
  // mix-up between the fields would show.
  EXPECT_EQ(copy.VersionBuild + copy.VersionMajor + copy.VersionMinor + copy.VersionRelease, "4123");
  // The source had "secret" and "given" in these two and OptionsOnly set. The copy keeps its own
  // empty values, although Password itself was carried over.
  EXPECT_TRUE(copy.AcceptedPassword.isEmpty());
  EXPECT_TRUE(copy.SuppliedPassword.isEmpty());
  EXPECT_FALSE(copy.OptionsOnly);
}

TEST(ReportOptions, ClearUnderOptionsOnlyKeepsTheDescription) {
  struct Case {
    bool OptionsOnly;
  };
  for (const Case c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.OptionsOnly);
    TkboReportOptions o(nullptr);
    Change(o);
    // Change has set the flag to true, so it must be overwritten before Clear, which reads it to
    // decide what to keep.
    o.OptionsOnly = c.OptionsOnly;
    o.Clear();
    // Always emptied; the supplied password always stays.
    EXPECT_TRUE(o.ConnectionName.isEmpty());
    EXPECT_TRUE(o.InitString.isEmpty());
    EXPECT_TRUE(o.Name.isEmpty());
    EXPECT_TRUE(o.Password.isEmpty());
    EXPECT_TRUE(o.AcceptedPassword.isEmpty());
    EXPECT_EQ(o.SuppliedPassword, "given");
    // The descriptive options stay only under OptionsOnly.
    const bool kept = c.OptionsOnly;
    // Comparing with kept lets one line serve both cases: "Ada" has to be there under OptionsOnly
    // and gone without it.
    EXPECT_EQ(o.Author == "Ada", kept);
    EXPECT_EQ(o.Compressed, kept);
    EXPECT_EQ(o.CreateDate == 1000 && o.LastChange == 2000, kept);
    EXPECT_EQ(o.Description()->Count() == 1, kept);
    EXPECT_EQ(!o.Picture()->Empty(), kept);
    EXPECT_EQ(o.VersionMajor == "1" && o.VersionBuild == "4", kept);
    if (!kept) {
      // Without OptionsOnly the creation date is replaced by a new one, not set to zero.
      EXPECT_GT(o.CreateDate, 2000);
    }
  }
}
