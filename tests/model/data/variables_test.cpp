/*
 * Exercises a flat, ordered dictionary in which an entry whose name starts with a space is a
 * category header and the entries after it belong to that category. Lookups, category edits and
 * the XML form all depend on this order, so many checks compare the whole list of names. Loading
 * is tested for what it leaves behind as well as for what it reads: a text that fails to load must
 * not disturb the entries already there. The last tests cover copying a single variable, an array
 * with variant keys and the dictionary shared by the whole program.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "model/data/kboVariables.h"
#include "model/xml/kboXML.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboStringList.h"
#include "tests/unsaveable_file.h"

namespace {
// A, then category C holding B.
class Dictionary : public ::testing::Test {
 protected:
  void SetUp() override {
    Add("A", Variant("1"));
    Add(" C", Null());
    Add("B", Null());
  }
  void Add(const QString& name, const Variant& value) {
    TkboVariable* v = vars.Add();
    v->SetName(name);
    v->SetValue(value);
  }
  QStringList Names() const {
    QStringList names;
    for (int i = 0; i < vars.Count(); ++i) names << vars.Items(i)->Name();
    return names;
  }
  QStringList VariablesOf(const QString& category) const {
    TStringList list;
    // Seeded so that each call also shows that GetVariablesList empties the list first, even when
    // the category is unknown.
    list.Add("stale");
    vars.GetVariablesList(category, list);
    return list.ToQStringList();
  }
  QByteArray Saved() {
    TMemoryStream stream;
    vars.SaveToStream(stream);
    return stream.Data();
  }
  TkboVariables vars;
};
}  // namespace

// A null value writes no Value attribute, and the leading space that marks the header is kept in
// Name.
TEST_F(Dictionary, SavesOneItemPerEntry) {
  EXPECT_EQ(Saved(),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
            "<variables>\r\n"
            "  <item Name=\"A\" Value=\"1\"/>\r\n"
            "  <item Name=\" C\"/>\r\n"
            "  <item Name=\"B\"/>\r\n"
            "</variables>\r\n");
}

TEST_F(Dictionary, ListsCategoriesAndTheirVariables) {
  // The empty category stands for the entries ahead of the first header.
  EXPECT_EQ(VariablesOf(""), QStringList({"A"}));
  EXPECT_EQ(VariablesOf("C"), QStringList({"B"}));
  EXPECT_EQ(VariablesOf("c"), QStringList({"B"}));
  EXPECT_EQ(VariablesOf("D"), QStringList());

  TStringList categories;
  categories.Add("old");
  vars.GetCategoriesList(categories);
  EXPECT_EQ(categories.ToQStringList(), QStringList({"C"}));
  // With false the list is added to, not cleared: the C from the call before stays and a second
  // one follows. The first call has already dropped "old".
  vars.GetCategoriesList(categories, false);
  EXPECT_EQ(categories.ToQStringList(), QStringList({"C", "C"}));

  // A header and a variable of the same visible name are different entries.
  Add("C", Variant("v"));
  // The order is now A, " C", B, C, so the variable is at 3 and the header at 1; the leading space
  // alone tells them apart.
  EXPECT_EQ(vars.IndexOf("C"), 3);
  EXPECT_EQ(vars.IndexOf(" c"), 1);
  // An unnamed entry ends a category's list.
  vars.Insert(3);
  EXPECT_EQ(VariablesOf("C"), QStringList({"B"}));
}

TEST_F(Dictionary, AddVariableReplacesAnywhereOrInsertsAtTheCategoryEnd) {
  // The name exists outside category C, so its value is replaced where it stands. Neither its
  // position nor its spelling changes.
  vars.AddVariable("C", "a", Variant("2"));
  EXPECT_EQ(Names(), QStringList({"A", " C", "B"}));
  EXPECT_EQ(vars.GetVariable("A").AsString(), "2");

  Add(" D", Null());
  // The end of category C is just before the header " D", which gives index 3 and not the end of
  // the dictionary.
  vars.AddVariable("c", "New", Variant(5));
  EXPECT_EQ(Names(), QStringList({"A", " C", "B", "New", " D"}));
  vars.AddVariable("D", "Last", Variant(6));
  EXPECT_EQ(Names(), QStringList({"A", " C", "B", "New", " D", "Last"}));
  // An unknown category is not created; the variable is silently dropped.
  vars.AddVariable("X", "Lost", Variant(7));
  EXPECT_EQ(vars.IndexOf("Lost"), -1);
}

TEST_F(Dictionary, DeletesCategoriesAndVariables) {
  Add(" D", Null());
  Add("E", Null());
  // Removes the header together with its variable B and stops at the next header, so D and E stay.
  vars.DeleteCategory("c");
  EXPECT_EQ(Names(), QStringList({"A", " D", "E"}));
  vars.DeleteCategory("Nope");
  vars.DeleteVariable("a");
  vars.DeleteVariable("Nope");
  EXPECT_EQ(Names(), QStringList({" D", "E"}));
}

TEST_F(Dictionary, ValuesByName) {
  EXPECT_TRUE(vars.GetVariable("Missing").IsNull());
  EXPECT_TRUE(vars.GetVariable("B").IsNull());
  EXPECT_EQ(vars.GetVariable("a").AsString(), "1");
  // B holds null, yet it counts as present: its value is set in place and no second entry appears,
  // as the names below show.
  vars.SetVariable("b", Variant(3));
  EXPECT_EQ(vars.GetVariable("B").AsInteger(), 3);
  // A new name goes to the end, into the last category.
  vars.SetVariable("Z", Variant("z"));
  EXPECT_EQ(Names(), QStringList({"A", " C", "B", "Z"}));
  EXPECT_EQ(VariablesOf("C"), QStringList({"B", "Z"}));
}

TEST_F(Dictionary, FileRoundTripKeepsCategoriesAndReadsTexts) {
  vars.SetVariable("N", Variant(2.5));
  vars.SetVariable("Q", Variant(QStringLiteral("a \"quoted\" <text>\r\nnext")));
  QTemporaryDir dir;
  const QString file = dir.filePath("dictionary.kbw");
  vars.SaveToFile(file);
  EXPECT_EQ(kbotest::SaveLeftovers(dir.path()), QStringList());

  TkboVariables loaded;
  loaded.LoadFromFile(file);
  // A, the header " C", B, N and Q.
  ASSERT_EQ(loaded.Count(), 5);
  for (int i = 0; i < vars.Count(); ++i) EXPECT_EQ(loaded.Items(i)->Name(), vars.Items(i)->Name());
  TStringList list;
  loaded.GetVariablesList("C", list);
  EXPECT_EQ(list.ToQStringList(), QStringList({"B", "N", "Q"}));
  EXPECT_TRUE(loaded.GetVariable("B").IsNull());
  // The file holds text only, so the number 2.5 comes back as a string.
  const Variant n = loaded.GetVariable("N");
  EXPECT_TRUE(n.IsString());
  EXPECT_EQ(n.AsString(), "2.5");
  EXPECT_EQ(loaded.GetVariable("Q").AsString(), QStringLiteral("a \"quoted\" <text>\r\nnext"));
}

TEST_F(Dictionary, MalformedFileKeepsTheVariables) {
  for (const char* text : {"<variables><item Name=\"X\"", "not xml at all", ""}) {
    TMemoryStream stream{QByteArray(text)};
    // The names are compared after each failure, so loading may replace the entries only once the
    // whole text has been parsed.
    EXPECT_THROW(vars.LoadFromStream(stream), TkboInvalidXMLException) << text;
    EXPECT_EQ(Names(), QStringList({"A", " C", "B"})) << text;
  }
  // Well-formed, but a name or a value holds a bad character reference.
  for (const char* text :
       {"<variables><item Name=\"Z\" Value=\"1\"/><item Name=\"&#x41;\" Value=\"1\"/></variables>",
        "<variables><item Name=\"Z\" Value=\"&#12&#34;\"/></variables>"}) {
    TMemoryStream stream{QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>") + text};
    // In the first text a good Z comes ahead of the bad item. A loader that added entries while
    // converting them would leave Z behind.
    EXPECT_THROW(vars.LoadFromStream(stream), EConvertError) << text;
    EXPECT_EQ(Names(), QStringList({"A", " C", "B"})) << text;
  }
  TkboVariables other;
  EXPECT_THROW(other.LoadFromFile(QStringLiteral("/nonexistent/dir/x.kbw")), EFOpenError);
}

TEST_F(Dictionary, OtherRootsAndElementsLoadNothing) {
  TMemoryStream styles{QByteArray("<?xml version=\"1.0\"?><styles><item Name=\"S\"/></styles>")};
  // A foreign root is no error: the load succeeds and the three entries from SetUp are gone.
  vars.LoadFromStream(styles);
  EXPECT_EQ(vars.Count(), 0);

  TMemoryStream mixed{QByteArray(
      "<?xml version=\"1.0\"?><VARIABLES><ITEM Name=\"x\" Value=\"1\" Unknown=\"2\"/><other Name=\"y\"/>"
      "</VARIABLES>")};
  // Element names match in any letter case, while the unknown attribute and the other element are
  // passed over.
  vars.LoadFromStream(mixed);
  ASSERT_EQ(vars.Count(), 1);
  EXPECT_EQ(vars.Items(0)->Name(), "x");
}

TEST(VariableAssign, CopiesNameValueAndInheritance) {
  TkboVariables vars;
  TkboVariable* a = vars.Add();
  a->SetName("A");
  a->SetValue(Variant(1));
  a->IsInherited = true;
  TkboVariable* b = vars.Add();
  b->SetInheritedName("Own");
  b->Assign(a);
  EXPECT_EQ(b->Name(), "A");
  EXPECT_EQ(b->Value().AsInteger(), 1);
  EXPECT_TRUE(b->IsInherited);
  // The inherited name is separate from the name: neither Assign nor emptying the name touches
  // "Own".
  b->SetName("");
  EXPECT_EQ(b->InheritedName(), "Own");
}

TEST(VariableArray, KeysCompareAsTextWithoutCase) {
  TkboArray array;
  array.SetVariable(Variant(1), Variant("one"));
  EXPECT_EQ(array.GetVariable(Variant("1")).AsString(), "one");
  array.SetVariable(Variant("Key"), Variant(2));
  array.SetVariable(Variant("KEY"), Variant(3));
  // Three values were set, but "KEY" overwrote "Key", leaving the keys 1 and Key.
  EXPECT_EQ(array.Count(), 2);
  EXPECT_EQ(array.GetVariable(Variant("key")).AsInteger(), 3);
  EXPECT_TRUE(array.GetVariable(Variant("none")).IsNull());
}

TEST(GlobalVariables, OneSharedDictionary) {
  kboGlobalVariables().SetVariable("CopyName1", Variant("Copy"));
  EXPECT_EQ(kboGlobalVariables().GetVariable("copyname1").AsString(), "Copy");
  // The dictionary outlives this test, so the entry must not stay for others to see.
  kboGlobalVariables().Clear();
}
