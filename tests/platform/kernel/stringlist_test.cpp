/*
 * Pins down the list classes by comparing their whole state after an operation. For TStringList
 * that covers comma and line text, name=value lines, sorted insertion under three duplicate modes,
 * and change events; for TCollection it covers the order, identity and copying of items. Within a
 * test most steps work on the state left by the one before, so moving a call changes the values
 * expected after it.
 */
#include <gtest/gtest.h>

#include "platform/kernel/kboCollections.h"
#include "platform/kernel/kboStringList.h"

namespace {
QString Joined(const TStrings& s) { return s.ToQStringList().join(u'|'); }
}  // namespace

// Expected values come from the original runtime's string list.
TEST(StringList, CommaTextReadsAndWritesAsTheRuntimeDoes) {
  // Count tells an empty list from a list of one empty string: Items is "" for both, while the
  // counts are 0 and 1.
  struct Row {
    const char* In;
    const char* Items;
    int Count;
    const char* Back;
  } rows[] = {
      {"a,b,c", "a|b|c", 3, "a,b,c"},
      {"a b,c", "a|b|c", 3, "a,b,c"},
      {"\"a b\",c", "a b|c", 2, "\"a b\",c"},
      {" a , b ", "a|b", 2, "a,b"},
      {"a,,b", "a||b", 3, "a,,b"},
      {"\"a\"\"b\",c", "a\"b|c", 2, "\"a\"\"b\",c"},
      {"", "", 0, ""},
      {",", "|", 2, ","},
      {"\"a,b\"x,c", "a,b|x|c", 3, "\"a,b\",x,c"},
      {"\"\"", "", 1, "\"\""},
  };
  TStringList s;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.In);
    s.SetCommaText(QString::fromUtf8(r.In));
    EXPECT_EQ(s.Count(), r.Count);
    EXPECT_EQ(Joined(s), QString::fromUtf8(r.Items));
    EXPECT_EQ(s.CommaText(), QString::fromUtf8(r.Back));
  }
  s.Clear();
  s.AddStrings(QStringList{"a b", "x\"y", "", "p,q"});
  EXPECT_EQ(s.CommaText(), "\"a b\",\"x\"\"y\",,\"p,q\"");
}

TEST(StringList, TextSplitsAtEveryLineBreakKind) {
  TStringList s;
  // "\r\n" is one break and "\n\n" two, which gives the empty fourth line. Text writes every break
  // as "\n" and adds one after the last line.
  s.SetText("a\r\nb\rc\n\nd");
  EXPECT_EQ(Joined(s), "a|b|c||d");
  EXPECT_EQ(s.Text(), "a\nb\nc\n\nd\n");
  s.SetText("a\n");
  EXPECT_EQ(s.Count(), 1);
  s.SetText("\r\n\r\n");
  EXPECT_EQ(s.Count(), 2);
  s.SetText("");
  EXPECT_EQ(s.Count(), 0);
}

TEST(StringList, NamesAndValues) {
  TStringList s;
  s.AddStrings(QStringList{"n1=v1", "n2", "N3=x=y"});
  EXPECT_EQ(s.Names(0), "n1");
  EXPECT_EQ(s.Names(1), "");
  EXPECT_EQ(s.ValueFromIndex(2), "x=y");
  EXPECT_EQ(s.Values("n3"), "x=y");
  EXPECT_EQ(s.IndexOfName("N1"), 0);
  s.SetValue("n2", "q");  // a line without '=' has no name: appended
  EXPECT_EQ(s.CommaText(), "n1=v1,n2,N3=x=y,n2=q");
  s.SetValue("n1", "");  // an empty value keeps the line
  EXPECT_EQ(s.CommaText(), "n1=,n2,N3=x=y,n2=q");
}

TEST(StringList, SortedListsFindAndPlaceDuplicates) {
  TStringList s;
  s.SetSorted(true);
  s.SetDuplicates(dupAccept);
  TObject first, second;
  s.AddObject("b", &first);
  s.Add("a");
  s.AddObject("B", &second);  // equal without case: goes before the earlier one
  EXPECT_EQ(Joined(s), "a|B|b");
  EXPECT_EQ(s.GetObject(1), &second);
  int index = -1;
  EXPECT_TRUE(s.Find("b", index));
  EXPECT_EQ(index, 1);
  // When nothing is found, index is the place where the string would go, here 3, the end.
  EXPECT_FALSE(s.Find("c", index));
  EXPECT_EQ(index, 3);
  EXPECT_THROW(s.Insert(0, "x"), EStringListError);

  s.SetDuplicates(dupIgnore);
  EXPECT_EQ(s.Add("A"), 0);
  EXPECT_EQ(s.Count(), 3);
  s.SetDuplicates(dupError);
  EXPECT_THROW(s.Add("a"), EStringListError);

  // With case counting, "b" no longer matches the "B" at 1 and is found at 2.
  s.SetCaseSensitive(true);
  EXPECT_EQ(s.IndexOf("b"), 2);
  EXPECT_THROW(s.Get(3), EStringListError);
}

TEST(StringList, ChangeEventsFireOncePerUpdate) {
  TStringList s;
  int changes = 0;
  s.OnChange = [&](TObject*) { ++changes; };
  s.Add("x");
  EXPECT_EQ(changes, 1);
  // Replacing the text with three lines counts as one change.
  s.SetText("a\nb\nc");
  EXPECT_EQ(changes, 2);
  s.Move(0, 2);
  EXPECT_EQ(Joined(s), "b|c|a");
  s.Exchange(0, 1);
  EXPECT_EQ(Joined(s), "c|b|a");
}

namespace {
class TTestItem : public TCollectionItem {
  KBO_CLASS(TTestItem, TCollectionItem)
 public:
  QString FValue;
  // Copies FValue from an item of the same class and leaves any other source, null included, to
  // the base class.
  void Assign(TPersistent* source) override {
    if (auto* src = dynamic_cast<TTestItem*>(source))
      FValue = src->FValue;
    else
      TCollectionItem::Assign(source);
  }
};
}  // namespace
#include "platform/kernel/kboClassBuilder.h"
KBO_CLASS_INFO(TTestItem, c) {}

TEST(Collections, AddInsertDeleteAndAssign) {
  TCollection coll(TTestItem::StaticClassInfo());
  auto* a = static_cast<TTestItem*>(coll.Add());
  auto* b = static_cast<TTestItem*>(coll.Add());
  a->FValue = "a";
  b->FValue = "b";
  auto* c = static_cast<TTestItem*>(coll.Insert(0));
  c->FValue = "c";
  EXPECT_EQ(coll.Count(), 3);
  EXPECT_EQ(c->Index(), 0);
  EXPECT_EQ(a->Index(), 1);
  EXPECT_EQ(c->Collection(), &coll);
  EXPECT_EQ(coll.FindItemID(b->ID()), b);
  b->SetIndex(0);
  EXPECT_EQ(coll.Items(0), b);

  TCollection copy(TTestItem::StaticClassInfo());
  // An item is already there, so a count of 3 after Assign shows that the old content is replaced.
  copy.Add();
  copy.Assign(&coll);
  ASSERT_EQ(copy.Count(), 3);
  EXPECT_EQ(static_cast<TTestItem*>(copy.Items(0))->FValue, "b");

  // The order is b, c, a by now, so index 1 is c.
  coll.Delete(1);
  EXPECT_EQ(coll.Count(), 2);
  EXPECT_EQ(coll.IndexOf(c), -1);
  TObject::Free(a);  // an item freed on its own leaves its collection
  EXPECT_EQ(coll.Count(), 1);
  EXPECT_THROW(coll.Items(5), EListError);
  coll.Clear();
  EXPECT_EQ(coll.Count(), 0);
}
