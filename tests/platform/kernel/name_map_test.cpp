// Names of classes, properties and components: ASCII letter case ignored,
// looked up from text or from UTF-8 bytes alike.
#include <gtest/gtest.h>

#include <QHash>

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

TEST(NameMap, ComponentNameKeysIgnoreAsciiCase) {
  QMultiHash<kbo::NameKey, int> index;
  index.insert({QStringLiteral("Memo1")}, 1);
  index.insert({QStringLiteral("MEMO1")}, 2);
  index.insert({QStringLiteral("Memo2")}, 3);
  EXPECT_EQ(index.count({QStringLiteral("memo1")}), 2);
  EXPECT_EQ(index.values({QStringLiteral("mEMO2")}), QList<int>{3});
  EXPECT_EQ(index.count({QStringLiteral("Memo")}), 0);
  EXPECT_EQ(index.count({QStringLiteral("M\u00c9MO1")}), 0);  // É is not E
}
