/*
 * Exercises a list of object pointers by position, with repeated and null entries, and the error
 * raised for a bad index.
 */
#include <gtest/gtest.h>

#include "platform/kernel/kboList.h"
#include "tests/exception_message.h"

TEST(List, ReferencesInOrder) {
  TList list;
  TObject a, b, c;
  EXPECT_EQ(list.Add(&a), 0);
  EXPECT_EQ(list.Add(&b), 1);
  list.Insert(0, &c);
  // Index 3 equals the count, so this appends: the list is now c, a, b, a.
  list.Insert(3, &a);
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Items(0), &c);
  EXPECT_EQ(list.IndexOf(&a), 1);
  EXPECT_EQ(list.Remove(&a), 1);
  EXPECT_EQ(list.IndexOf(&a), 2);
  EXPECT_EQ(list.Remove(&list), -1);
  list.SetItems(0, nullptr);
  list.Delete(1);
  EXPECT_EQ(list.Items(0), nullptr);
  EXPECT_EQ(list.Items(1), &a);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(List, IndexesOutsideRaise) {
  TList list;
  TObject a;
  list.Add(&a);
  for (int index : {-1, 1}) {
    const QString expected = QStringLiteral("List index (%1) out of bounds").arg(index);
    EXPECT_EQ(MessageOf<EListError>([&] { list.Items(index); }), expected);
    EXPECT_EQ(MessageOf<EListError>([&] { list.SetItems(index, &a); }), expected);
    EXPECT_EQ(MessageOf<EListError>([&] { list.Delete(index); }), expected);
  }
  // Insert accepts an index equal to the count, here 1, so 2 is the first one refused.
  EXPECT_EQ(MessageOf<EListError>([&] { list.Insert(2, &a); }), "List index (2) out of bounds");
  EXPECT_EQ(list.Count(), 1);
}
