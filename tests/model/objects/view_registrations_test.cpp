// The palette entries of the gradient, check box and barcode views that the
// model's start-up makes, and their removal.
#include <gtest/gtest.h>

#include "model/bases/kboRegistries.h"
#include "model/objects/kboBarcode.h"
#include "model/objects/kboChBox.h"
#include "model/objects/kboGradient.h"
#include "model/util/kboRes.h"

namespace {

// The index of the first entry of the class (or, for null, of the category
// button named Category); -1 when there is none.
int IndexOf(TkboClassRef cls, const QString& category = QString()) {
  for (int i = 0; i < kboObjects().Count(); ++i) {
    const TkboObjectItem* item = kboObjects().Items(i);
    // A class matches whatever its category. The category name counts only when cls is null, since
    // the barcode entries carry the same name as their button.
    if (item->ClassRef == cls && (cls || item->CategoryName == category)) return i;
  }
  return -1;
}

const kbo::ClassInfo& Gradient() { return TkboGradientView::StaticClassInfo(); }
const kbo::ClassInfo& CheckBox() { return TkboCheckBoxView::StaticClassInfo(); }
const kbo::ClassInfo& Barcode() { return TkboBarCodeView::StaticClassInfo(); }

}  // namespace

// The first two entries are looked up by class, the other 26 by their distance from the category
// button, so a foreign entry in between makes the test fail.
TEST(ViewRegistrations, StartUpListsTheViewsAndTheBarcodeCategory) {
  struct Entry {
    const kbo::ClassInfo* cls;
    const char* hint;
    const char* category;
    int flags, image;
  };
  const Entry entries[] = {
      {&Gradient(), "", "", 0, 50},
      {&CheckBox(), "", "", 0, 24},
      {nullptr, "obCatBarcode", "Barcode", 0, 23},
      {&Barcode(), "2_5_interleaved", "Barcode", 0, 23},
      {&Barcode(), "2_5_industrial", "Barcode", 1, 23},
      {&Barcode(), "2_5_matrix", "Barcode", 2, 23},
      {&Barcode(), "Code39", "Barcode", 3, 23},
      {&Barcode(), "Code39 Extended", "Barcode", 4, 23},
      {&Barcode(), "Code128", "Barcode", 5, 23},
      {&Barcode(), "Code128A", "Barcode", 6, 23},
      {&Barcode(), "Code128B", "Barcode", 7, 23},
      {&Barcode(), "Code128C", "Barcode", 8, 23},
      {&Barcode(), "Code93", "Barcode", 9, 23},
      {&Barcode(), "Code93Extended", "Barcode", 10, 23},
      {&Barcode(), "MSI", "Barcode", 11, 23},
      {&Barcode(), "PostNet", "Barcode", 12, 23},
      {&Barcode(), "Codabar", "Barcode", 13, 23},
      {&Barcode(), "EAN8", "Barcode", 14, 23},
      {&Barcode(), "EAN13", "Barcode", 15, 23},
      {&Barcode(), "UPC_A", "Barcode", 16, 23},
      {&Barcode(), "UPC_E0", "Barcode", 17, 23},
      {&Barcode(), "UPC_E1", "Barcode", 18, 23},
      {&Barcode(), "UPC_Supp2", "Barcode", 19, 23},
      {&Barcode(), "UPC_Supp5", "Barcode", 20, 23},
      {&Barcode(), "EAN128", "Barcode", 21, 23},
      {&Barcode(), "EAN128A", "Barcode", 22, 23},
      {&Barcode(), "EAN128B", "Barcode", 23, 23},
      {&Barcode(), "EAN128C", "Barcode", 24, 23},
  };
  // Gradient, check box, then the category with its entries in a row.
  const int gradient = IndexOf(&Gradient()), checkBox = IndexOf(&CheckBox());
  const int category = IndexOf(nullptr, "Barcode");
  // IndexOf gives -1 for a missing entry, so the two order checks below also fail when the check
  // box or the category is absent.
  ASSERT_GE(gradient, 0);
  EXPECT_LT(gradient, checkBox);
  EXPECT_LT(checkBox, category);
  // One button and 25 symbologies, flags 0 to 24, make 26 entries. Without this check the loop
  // could index past the end of the list.
  ASSERT_LE(category + 26, kboObjects().Count());
  for (int i = 0; i < 28; ++i) {
    const Entry& e = entries[i];
    // Entry 2 is the button itself at category + 0, and entry 18, EAN13, is at category + 16.
    const TkboObjectItem* item =
        kboObjects().Items(i < 2 ? (i == 0 ? gradient : checkBox) : category + i - 2);
    EXPECT_EQ(item->ClassRef, e.cls) << i;
    EXPECT_EQ(item->ButtonHint, e.hint) << i;
    EXPECT_EQ(item->CategoryName, e.category) << i;
    EXPECT_EQ(item->Flags, e.flags) << i;
    EXPECT_EQ(item->ImageIndex, e.image) << i;
    EXPECT_EQ(item->ButtonBitmap, nullptr) << i;
    EXPECT_EQ(item->Category, e.cls ? TkboObjectCategories{ctReport} : TkboObjectCategories{}) << i;
  }
  // The palette shows the category's hint through the text tables.
  EXPECT_EQ(kboResources().Get("obCatBarcode"), "Barcode");
  for (const kbo::ClassInfo* cls : {&Gradient(), &CheckBox(), &Barcode()})
    EXPECT_EQ(kbo::GetClass(cls->Name()), cls);
}

TEST(ViewRegistrations, TheDesignerGetsTheSymbologyOfTheEntry) {
  // The button is at distance 0 and flags 0 at distance 1, so EAN13 with flags 15 is at 16.
  // Checking the hint first tells a shifted list from a wrong bar type.
  const TkboObjectItem* ean13 = kboObjects().Items(IndexOf(nullptr, "Barcode") + 16);
  ASSERT_EQ(ean13->ButtonHint, "EAN13");
  // The class is the same for all 25 barcode entries, so the flags passed on must pick the bar
  // type. No owner is given, which is why the test frees the view.
  auto* view = static_cast<TkboBarCodeView*>(
      TkboComponent::CreateForDesigner(*ean13->ClassRef, nullptr, ean13->Flags));
  EXPECT_EQ(view->BarType(), bcCodeEAN13);
  EXPECT_TRUE(view->IsDesigning());
  TObject::Free(view);
}

// The registries are shared with the other tests of the program, so this one must put back what it
// removes. The Done calls run in the reverse order of the Init calls.
TEST(ViewRegistrations, ShutDownTakesThemOut) {
  kbo::DoneBarcodeView();
  kbo::DoneChBox();
  kbo::DoneGradient();
  for (const kbo::ClassInfo* cls : {&Gradient(), &CheckBox(), &Barcode()}) {
    EXPECT_EQ(IndexOf(cls), -1) << cls->Name().toStdString();
    EXPECT_EQ(kbo::GetClass(cls->Name()), nullptr);
  }
  EXPECT_EQ(IndexOf(nullptr, "Barcode"), -1);
  // Back for the other tests: the category once again.
  kbo::InitGradient();
  kbo::InitChBox();
  kbo::InitBarcodeView();
  const int category = IndexOf(nullptr, "Barcode");
  ASSERT_GE(category, 0);
  // IndexOf stops at the first button, so a second one from a repeated registration could only
  // stand after it.
  for (int i = category + 1; i < kboObjects().Count(); ++i)
    EXPECT_FALSE(!kboObjects().Items(i)->ClassRef && kboObjects().Items(i)->CategoryName == "Barcode");
  EXPECT_EQ(kboObjects().Items(category + 1)->ClassRef, &Barcode());
}
