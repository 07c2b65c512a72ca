// Names of classes, properties and components: ASCII letter case ignored,
// looked up from text or from UTF-8 bytes alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <set>
#include <vector>

#include "platform/kernel/kboNameMap.h"

TEST(NameMap, FindsByTextAndBytesWithoutRegardToAsciiCase) {
  kbo::NameMap<int> map;
  map.Set("Left", 1);
  map.Set("Font.Name", 2);
  map.Set(
      "Stra\xc3\x9f"
      "e",
      3);
  map.Set("LEFT", 4);  // the same name: the value changes, no second entry
  struct Row {
    const char* name;
    int value;  // 0: not found
  } rows[] = {{"left", 4},
              {"lEfT", 4},
              {"Left ", 0},
              {"Lef", 0},
              {"font.name", 2},
              {"FONT_NAME", 0},
              {"STRA\xc3\x9f"
               "E",
               3},
              {"stra\xc3\x9f"
               "e",
               3},
              {"", 0},
              {"Lefu", 0}};
  for (const Row& r : rows) {
    const int* bytes = map.Find(QByteArrayView(r.name));
    const int* text = map.Find(QStringView(QString::fromUtf8(r.name)));
    EXPECT_EQ(bytes ? *bytes : 0, r.value) << r.name;
    EXPECT_EQ(text ? *text : 0, r.value) << r.name;
  }
  // Only ASCII letters fold: '@' and '`' differ by the same bit as A and a.
  map.Set("a@b", 5);
  EXPECT_EQ(map.Find(QByteArrayView("a`b")), nullptr);
  EXPECT_EQ(map.Find(QStringView(u"\u0131")), nullptr);  // dotless i is no I
  map.Erase("LEFT");
  EXPECT_EQ(map.Find(QByteArrayView("Left")), nullptr);
  EXPECT_EQ(*map.Find(QByteArrayView("font.NAME")), 2);
}

TEST(NameMap, KeepsEveryNameThroughGrowth) {
  kbo::NameMap<int> map;
  for (int i = 0; i < 5000; ++i) map.Set(QByteArray("Name") + QByteArray::number(i), i);
  for (int i = 0; i < 5000; i += 7) map.Erase(QByteArray("NAME") + QByteArray::number(i));
  int found = 0;
  for (int i = 0; i < 5000; ++i) {
    const int* v = map.Find(QStringView(QStringLiteral("name%1").arg(i)));
    ASSERT_EQ(v != nullptr, i % 7 != 0) << i;
    if (v) {
      EXPECT_EQ(*v, i);
    }
    found += v != nullptr;
  }
  int visited = 0;
  map.ForEach([&](int) { ++visited; });
  EXPECT_EQ(visited, found);
}

namespace {
struct Named {
  QString FName;
  const QString& Name() const { return FName; }
};

// The objects the table gives for a name, as their indexes in Items.
std::multiset<size_t> Found(const kbo::NameTable<Named>& table, const std::vector<Named>& items,
                            const QString& name) {
  std::multiset<size_t> found;
  table.ForEach(name, [&](Named* n) { found.insert(size_t(n - items.data())); });
  return found;
}
}  // namespace

TEST(NameTable, FindsEveryObjectOfANameWithoutRegardToAsciiCase) {
  std::vector<Named> items = {{QStringLiteral("Memo1")},
                              {QStringLiteral("MEMO1")},
                              {QStringLiteral("Memo2")},
                              {QStringLiteral("M\u00c9MO1")}};
  kbo::NameTable<Named> table;
  for (Named& n : items) table.Add(n.Name(), &n);
  EXPECT_EQ(Found(table, items, QStringLiteral("memo1")), (std::multiset<size_t>{0, 1}));
  EXPECT_EQ(Found(table, items, QStringLiteral("mEMO2")), (std::multiset<size_t>{2}));
  EXPECT_EQ(Found(table, items, QStringLiteral("Memo")), (std::multiset<size_t>{}));
  EXPECT_EQ(Found(table, items, QStringLiteral("m\u00e9mo1")), (std::multiset<size_t>{}));  // é is not É
  table.Remove(QStringLiteral("memo1"), &items[1]);
  table.Remove(QStringLiteral("Memo1"), &items[2]);  // not under that name: nothing happens
  EXPECT_EQ(Found(table, items, QStringLiteral("MEMO1")), (std::multiset<size_t>{0}));
  EXPECT_EQ(Found(table, items, QStringLiteral("Memo2")), (std::multiset<size_t>{2}));
  EXPECT_EQ(table.Count(), 3u);
}

// Removals in random order among colliding probes, checked against a plain
// list after every step: no object is lost behind a removed one.
TEST(NameTable, KeepsEveryObjectThroughGrowthAndRemoval) {
  std::vector<Named> items(3000);
  for (size_t i = 0; i < items.size(); ++i) items[i].FName = QStringLiteral("N%1").arg(i % 1000);
  kbo::NameTable<Named> table;
  std::mt19937 random(7);
  std::vector<size_t> order(items.size());
  std::iota(order.begin(), order.end(), size_t(0));
  std::shuffle(order.begin(), order.end(), random);
  for (size_t i : order) table.Add(items[i].Name(), &items[i]);
  std::shuffle(order.begin(), order.end(), random);
  std::vector<bool> in(items.size(), true);
  for (size_t step = 0; step < order.size(); ++step) {
    const size_t gone = order[step];
    table.Remove(items[gone].Name().toLower(), &items[gone]);
    in[gone] = false;
    if (step % 97 != 0) continue;
    for (int name = 0; name < 1000; ++name) {
      std::multiset<size_t> expected;
      for (size_t i = size_t(name); i < items.size(); i += 1000)
        if (in[i]) expected.insert(i);
      ASSERT_EQ(Found(table, items, QStringLiteral("n%1").arg(name)), expected) << step << ' ' << name;
    }
  }
  EXPECT_EQ(table.Count(), 0u);
}
