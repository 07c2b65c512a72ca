/*
 * Decides which object buttons a designer page offers and what size and class new objects and
 * bands start with. A page is first reduced to a toolbar kind, which is then matched against the
 * category flags of the registry item a button's tag indexes. The tags are positions in the
 * registry, so they hold only while its order stays unchanged.
 */
#include "designer/window/kboObjectsToolbar.h"

#include "designer/workspace/kboWorkspaceModel.h"
#include "model/report/kboBand.h"
#include "model/report/kboPage.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "platform/graphics/kboUnits.h"

// The first matching cast wins; a page that matches none counts as a report page, and null means
// code.
TkboToolbarPage kboToolbarPage(TkboPage* p) {
  if (!p) return TkboToolbarPage::Code;
  if (kbo::As<TkboDialogPage>(p)) return TkboToolbarPage::Dialog;
  if (kbo::As<TkboDataPage>(p)) return TkboToolbarPage::Data;
  if (kbo::As<TkboDMPPage>(p)) return TkboToolbarPage::DotMatrix;
  return TkboToolbarPage::Report;
}

namespace {

const TkboObjectItem* FirstOfCategory(const QString& categoryName) {
  const TkboObjectCollection& objects = kboObjects();
  for (int i = 0; i < objects.Count(); ++i)
    if (objects.Items(i)->ClassRef && objects.Items(i)->CategoryName == categoryName) return objects.Items(i);
  return nullptr;
}

// A category item has no class, so it borrows the flags of the first object in its category. The
// fixed tag and out-of-range tags leave before the registry is indexed.
TkboObjectCategories ButtonCategories(int tag) {
  if (tag == kboFixedButtonTag || tag < 0 || tag >= kboObjects().Count()) return {};
  const TkboObjectItem* item = kboObjects().Items(tag);
  if (item->ClassRef) return item->Category;
  const TkboObjectItem* first = FirstOfCategory(item->CategoryName);
  return first ? first->Category : TkboObjectCategories{};
}

}  // namespace

bool kboCategoryHasObjects(const QString& categoryName) { return FirstOfCategory(categoryName) != nullptr; }

// Category buttons come first, then objects without a category, each group from the highest index
// down: categories at 0 and 3 give 3, 0.
QList<int> kboObjectButtonTags() {
  const TkboObjectCollection& objects = kboObjects();
  QList<int> tags;
  for (int i = objects.Count() - 1; i >= 0; --i)
    if (!objects.Items(i)->ClassRef && kboCategoryHasObjects(objects.Items(i)->CategoryName)) tags << i;
  for (int i = objects.Count() - 1; i >= 0; --i)
    if (objects.Items(i)->ClassRef && objects.Items(i)->CategoryName.isEmpty()) tags << i;
  return tags;
}

// The fixed button has no flags, so dialog and data pages hide it.
bool kboObjectButtonVisible(TkboToolbarPage page, int tag) {
  const bool fixed = tag == kboFixedButtonTag;
  const TkboObjectCategories flags = ButtonCategories(tag);
  switch (page) {
    case TkboToolbarPage::Dialog:
      return flags.Contains(ctDialog);
    case TkboToolbarPage::DotMatrix:
      return fixed || flags.Contains(ctDMP);
    case TkboToolbarPage::Report:
      return fixed || flags.Contains(ctReport);
    case TkboToolbarPage::Data:
      return flags.Contains(ctData);
    case TkboToolbarPage::Code:
      break;
  }
  return false;
}

TkboPoint kboDefaultObjectSize(TkboDesignerUnits units) {
  switch (units) {
    case duCM:
      return {2.5 * kb1cm, 0.5 * kb1cm};
    case duInches:
      return {kb1in, 0.2 * kb1in};
    case duPixels:
      return {80, 16};
    case duChars:
      return {10 * 9.6, 17};
  }
  return {0, 0};
}

double kboDefaultBandHeight(TkboDesignerUnits units) {
  switch (units) {
    case duCM:
      return 6 * kboMillimetre;
    case duInches:
      return 3 * 9.6;
    case duPixels:
      return 20;
    case duChars:
      return 17;
  }
  return 0;
}

TkboClassRef kboBandClass(int tag) {
  const auto& classes = kboBandClasses();
  // The remainder folds vertical tags onto the same classes: kboVerticalBandTag itself gives index
  // 0, like tag 0. Negative tags are caught first and end as null.
  const int index = tag < 0 ? -1 : tag % kboVerticalBandTag;
  return index >= 0 && index < int(classes.size()) ? classes[size_t(index)] : nullptr;
}
