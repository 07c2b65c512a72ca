// The dictionary of short names: unique names by prefix, lookups and the
// sorted name list that the prepared-report file writes.
#include <gtest/gtest.h>

#include "model/kernel/kboComponent.h"
#include "pages/prepared/kboDictionary.h"

namespace {

// Taken is added in list order before the name is asked for, so a row describes the whole
// dictionary state that CreateUniqueName sees.
struct UniqueNameCase {
  QStringList Taken;
  QString Prefix;
  QString Expected;
};

class UniqueName : public testing::TestWithParam<UniqueNameCase> {};

TEST_P(UniqueName, FindsTheFreeNumber) {
  const UniqueNameCase& c = GetParam();
  auto dictionary = kbo::MakeOwned<TkboDictionary>();
  // The objects are null because the search for a free number is checked on names alone; the path
  // only has to be some text.
  for (const QString& name : c.Taken) dictionary->Add(name, QStringLiteral("Page0.") + name, nullptr);
  EXPECT_EQ(dictionary->CreateUniqueName(c.Prefix), c.Expected);
}

// Both ends are included: "m", 1, 5 gives m1 to m5. A from above to gives an empty list.
QStringList Range(const QString& prefix, int from, int to) {
  QStringList names;
  for (int n = from; n <= to; ++n) names << prefix + QString::number(n);
  return names;
}

// The expected number is free but not always the lowest free one: with m1, m2 and m4 taken the
// answer is m5 although m3 is unused, and with only m2 taken it is m3, not m1.
INSTANTIATE_TEST_SUITE_P(
    Dictionary, UniqueName,
    testing::Values(
        UniqueNameCase{{}, QStringLiteral("m"), QStringLiteral("m1")},
        UniqueNameCase{Range(QStringLiteral("m"), 1, 5), QStringLiteral("m"), QStringLiteral("m6")},
        // Another prefix does not count.
        UniqueNameCase{Range(QStringLiteral("b"), 1, 3), QStringLiteral("m"), QStringLiteral("m1")},
        // The coarse search stops at the highest power-of-two step taken.
        UniqueNameCase{{QStringLiteral("m1"), QStringLiteral("m2"), QStringLiteral("m4")},
                       QStringLiteral("m"),
                       QStringLiteral("m5")},
        UniqueNameCase{{QStringLiteral("m2")}, QStringLiteral("m"), QStringLiteral("m3")},
        UniqueNameCase{Range(QStringLiteral("m"), 1, 10001), QStringLiteral("m"), QStringLiteral("m10002")}));

TEST(Dictionary, MapsNamesToObjectsAndPaths) {
  auto dictionary = kbo::MakeOwned<TkboDictionary>();
  // The test owns both components and hands the dictionary bare pointers; declared after it, they
  // are freed before it.
  auto memo = kbo::MakeOwned<TkboComponent>(nullptr);
  auto band = kbo::MakeOwned<TkboComponent>(nullptr);
  EXPECT_EQ(dictionary->AddUnique(QStringLiteral("m"), QStringLiteral("Page0.Memo1"), memo.get()),
            QStringLiteral("m1"));
  // Each prefix counts on its own, so the first "b" gets 1 although m1 exists.
  EXPECT_EQ(dictionary->AddUnique(QStringLiteral("b"), QStringLiteral("Page1.Band1"), band.get()),
            QStringLiteral("b1"));
  // An entry without an object still takes a number and keeps its path.
  EXPECT_EQ(dictionary->AddUnique(QStringLiteral("m"), QStringLiteral("Page1.Memo2"), nullptr),
            QStringLiteral("m2"));

  EXPECT_EQ(dictionary->GetObject(QStringLiteral("m1")), memo.get());
  EXPECT_EQ(dictionary->GetObject(QStringLiteral("b1")), band.get());
  EXPECT_EQ(dictionary->GetSourceName(QStringLiteral("b1")), QStringLiteral("Page1.Band1"));
  // An unknown name is no error: it gives a null object and an empty path.
  EXPECT_EQ(dictionary->GetObject(QStringLiteral("x1")), nullptr);
  EXPECT_EQ(dictionary->GetSourceName(QStringLiteral("x1")), QString());

  // Names are sorted; each points at its own path, which keep their order.
  QStringList names, paths;
  // Source is an index into SourceNames, which stays in the order of adding: b1, m1, m2 point at
  // 1, 0, 2. Sorting the paths as well would break these links.
  for (const auto& entry : dictionary->Names()) {
    names << entry.Name;
    paths << dictionary->SourceNames()[size_t(entry.Source)].SourceName;
  }
  EXPECT_EQ(names, (QStringList{QStringLiteral("b1"), QStringLiteral("m1"), QStringLiteral("m2")}));
  EXPECT_EQ(paths, (QStringList{QStringLiteral("Page1.Band1"), QStringLiteral("Page0.Memo1"),
                                QStringLiteral("Page1.Memo2")}));

  dictionary->Clear();
  EXPECT_TRUE(dictionary->Names().empty());
  EXPECT_TRUE(dictionary->SourceNames().empty());
  EXPECT_EQ(dictionary->GetObject(QStringLiteral("m1")), nullptr);
}

// Names differing only in case count as the same, so adding M1 after m1 changes neither object nor
// path and raises no error.
TEST(Dictionary, ARepeatedNameKeepsItsFirstEntry) {
  auto dictionary = kbo::MakeOwned<TkboDictionary>();
  auto first = kbo::MakeOwned<TkboComponent>(nullptr);
  auto second = kbo::MakeOwned<TkboComponent>(nullptr);
  dictionary->Add(QStringLiteral("m1"), QStringLiteral("Page0.A"), first.get());
  dictionary->Add(QStringLiteral("M1"), QStringLiteral("Page0.B"), second.get());
  EXPECT_EQ(dictionary->GetObject(QStringLiteral("m1")), first.get());
  EXPECT_EQ(dictionary->GetSourceName(QStringLiteral("M1")), QStringLiteral("Page0.A"));
  EXPECT_EQ(dictionary->Names().size(), 1u);
}

}  // namespace
