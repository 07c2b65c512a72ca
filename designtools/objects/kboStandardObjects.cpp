/*
 * Describes the standard objects and two categories in a table, and uses it both to fill the
 * object registry and to find the same entries again for removal. Registration walks the rows in
 * order, so each category is entered before the objects that name it.
 */
#include "designtools/objects/kboStandardObjects.h"

#include "model/bases/kboRegistries.h"
#include "model/objects/kboLineView.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboPictureView.h"
#include "model/objects/kboShapeView.h"
#include "model/report/kboSubreport.h"

namespace {

const QString Draw = QStringLiteral("Draw");
const QString Other = QStringLiteral("Other");

struct TStandardObject {
  TkboClassRef Class;  // null for a category
  const char* Hint;
  // Null means no category, which removal treats differently from a named one.
  const QString* Category;
  // Tells apart rows of one class: the five line rows carry 0 to 4.
  uint16_t Flags;
  int Image;
  TkboObjectCategories Categories;  // empty: the registry's rule for the class
};

QList<TStandardObject> StandardObjects() {
  const TkboClassRef line = &TkboLineView::StaticClassInfo();
  const TkboClassRef shape = &TkboShapeView::StaticClassInfo();
  return {
      {&TkboMemoView::StaticClassInfo(), "", nullptr, 0, 2, {ctData, ctReport}},
      {&TkboPictureView::StaticClassInfo(), "", nullptr, 0, 3, {}},
      {&TkboSubreport::StaticClassInfo(), "", nullptr, 0, 4, {ctReport, ctDMP}},
      {&TkboSysMemoView::StaticClassInfo(), "", nullptr, 0, 32, {}},
      {nullptr, "obCatDraw", &Draw, 0, 6, {}},
      {nullptr, "obCatOther", &Other, 0, 66, {}},
      {line, "", &Draw, 0, 5, {ctData, ctReport}},
      {line, "obDiagLine", &Draw, 1, 7, {}},
      {line, "obDiagLineEnd", &Draw, 2, 63, {}},
      {line, "obDiagLineStart", &Draw, 3, 64, {}},
      {line, "obDiagLineArrows", &Draw, 4, 65, {}},
      {shape, "obRect", &Draw, 0, 8, {}},
      {shape, "obRoundRect", &Draw, 1, 9, {}},
      {shape, "obEllipse", &Draw, 2, 10, {}},
      {shape, "obTrian", &Draw, 3, 11, {}},
      {shape, "obDiamond", &Draw, 4, 31, {}},
  };
}

}  // namespace

void kboRegisterStandardObjects() {
  TkboObjectCollection& objects = kboObjects();
  for (const TStandardObject& o : StandardObjects()) {
    const QString hint = QString::fromLatin1(o.Hint);
    const QString category = o.Category ? *o.Category : QString();
    if (o.Class)
      objects.RegisterObject(o.Class, nullptr, hint, category, o.Flags, o.Image, o.Categories);
    else
      objects.RegisterCategory(category, nullptr, hint, o.Image);
  }
}

void kboUnregisterStandardObjects() {
  TkboObjectCollection& objects = kboObjects();
  const QList<TStandardObject> table = StandardObjects();
  const auto ours = [&table](const TkboObjectItem* item) {
    for (const TStandardObject& o : table) {
      const bool sameCategory = o.Category && *o.Category == item->CategoryName;
      // An object row matches on class and flags, and on the category if it names one. The line
      // with flags 2 thus removes only the item of that class with flags 2 under Draw. A category
      // row matches an item without a class that bears its name.
      if (o.Class ? item->ClassRef == o.Class && item->Flags == o.Flags && (sameCategory || !o.Category)
                  : !item->ClassRef && sameCategory)
        return true;
    }
    return false;
  };
  // Runs from the end because deleting an item moves the later ones down; going forward would skip
  // the item after each deleted one.
  for (int i = objects.Count() - 1; i >= 0; --i)
    if (ours(objects.Items(i))) objects.Delete(i);
}
