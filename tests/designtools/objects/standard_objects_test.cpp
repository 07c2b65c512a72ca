/*
 * Checks the registry of standard objects that the designer offers: the order, images, flags and
 * page categories of its entries, the descriptions their classes give, and taking the table out
 * and putting it back. The tests read the one shared kboObjects() and do not fill it first, so
 * registration must have run before them. The unregister test puts the entries back before it
 * ends, because the other tests use the same registry.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "designtools/objects/kboStandardObjects.h"
#include "model/bases/kboRegistries.h"
#include "model/kernel/kboComponent.h"
#include "model/objects/kboLineView.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboShapeView.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboReflection.h"

namespace {

// Keeps the registry order, which the index checks rely on. A category's own entry is returned
// too, since it carries the same CategoryName.
QList<const TkboObjectItem*> ItemsOf(const QString& category) {
  QList<const TkboObjectItem*> items;
  for (int i = 0; i < kboObjects().Count(); ++i)
    if (kboObjects().Items(i)->CategoryName == category) items << kboObjects().Items(i);
  return items;
}

TEST(StandardObjects, DrawHoldsFiveLinesAndFiveShapesAfterItsCategory) {
  const QList<const TkboObjectItem*> draw = ItemsOf(QStringLiteral("Draw"));
  ASSERT_EQ(draw.size(), 11);
  EXPECT_EQ(draw[0]->ClassRef, nullptr);
  EXPECT_EQ(draw[0]->ImageIndex, 6);
  EXPECT_EQ(draw[0]->ButtonHint, QStringLiteral("obCatDraw"));
  const int images[] = {5, 7, 63, 64, 65, 8, 9, 10, 11, 31};
  for (int i = 1; i <= 10; ++i) {
    const TkboClassRef expected =
        i <= 5 ? &TkboLineView::StaticClassInfo() : &TkboShapeView::StaticClassInfo();
    EXPECT_EQ(draw[i]->ClassRef, expected) << i;
    // Lines and shapes both count their flags from 0: entry 5, the last line, has 4, and entry 6,
    // the first shape, starts again at (6 - 1) % 5 = 0.
    EXPECT_EQ(draw[i]->Flags, (i - 1) % 5) << i;
    EXPECT_EQ(draw[i]->ImageIndex, images[i - 1]) << i;
    EXPECT_TRUE(draw[i]->Category.Contains(ctReport)) << i;
  }
  EXPECT_TRUE(draw[1]->Category.Contains(ctData));
  EXPECT_FALSE(draw[2]->Category.Contains(ctData));
  // The diagonal lines read apart in the menu: by their arrows.
  QSet<QString> diagonals;
  for (int i = 2; i <= 5; ++i) {
    const QString text = kboResources().Get(draw[i]->ButtonHint);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Diagonal line"))) << text.toStdString();
    diagonals.insert(text);
  }
  // The set drops duplicates, so two diagonals sharing a text would leave fewer than 4.
  EXPECT_EQ(diagonals.size(), 4);
  ASSERT_EQ(ItemsOf(QStringLiteral("Other")).size(), 1);
  EXPECT_EQ(ItemsOf(QStringLiteral("Other"))[0]->ImageIndex, 66);
}

TEST(StandardObjects, MemoComesWithImageTwoForDataAndReportPages) {
  const TkboObjectItem* memo = kboObjects().ItemOfClass(TkboMemoView::StaticClassInfo());
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->ImageIndex, 2);
  EXPECT_EQ(memo->Category, (TkboObjectCategories{ctData, ctReport}));
  EXPECT_TRUE(memo->CategoryName.isEmpty());
}

// The tool bar's hints come from probes made without an owner.
TEST(StandardObjects, EveryClassGivesItsDescriptionWithoutAnOwner) {
  for (int i = 0; i < kboObjects().Count(); ++i) {
    const TkboClassRef cls = kboObjects().Items(i)->ClassRef;
    // Entries without a class, such as a category's own, have nothing to create.
    if (!cls) continue;
    kbo::Owned<TkboComponent> probe(kbo::As<TkboComponent>(cls->Create(nullptr)));
    ASSERT_TRUE(probe) << cls->Name().toStdString();
    EXPECT_FALSE(probe->GetDescription().isEmpty()) << cls->Name().toStdString();
  }
}

// Taking the table out leaves the model's classes loadable by name, and a
// second start puts every entry back once.
TEST(StandardObjects, UnregisterKeepsTheClassesAndReRegistersOnce) {
  const int count = kboObjects().Count();
  kboUnregisterStandardObjects();
  // Compared with the count taken before, so the table may also hold entries from other
  // registrations.
  EXPECT_EQ(kboObjects().Count(), count - 16);
  EXPECT_EQ(kboObjects().ItemOfClass(TkboShapeView::StaticClassInfo()), nullptr);
  EXPECT_NE(kbo::GetClass(QStringLiteral("TkboShapeView")), nullptr);
  kboRegisterStandardObjects();
  EXPECT_EQ(kboObjects().Count(), count);
  EXPECT_EQ(ItemsOf(QStringLiteral("Draw")).size(), 11);
}

}  // namespace
