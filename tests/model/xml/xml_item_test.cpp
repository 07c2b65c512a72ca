/*
 * Exercises TkboXMLItem on trees built by hand, without reader or writer. An item keeps its
 * attributes as one escaped text, which Prop searches and SetProp and DeleteProp edit, so the
 * tests compare that text byte for byte. The child list tests follow items as they move between
 * parents, checking order through DumpXML. The last test covers the range of the stored offset.
 */
#include <gtest/gtest.h>

#include "model/xml/kboXML.h"
#include "xml_test_util.h"

namespace {

struct PropCase {
  QByteArray text;
  QByteArray name;
  bool exists;
  QByteArray value;
};

// A name must match from the start of an attribute up to its "=", so "ame" is not found in "name".
// Quotes inside a value are escaped, which is why the b= within the value of a is not taken for
// the attribute b. A value without its closing quote runs to the end of the text.
TEST(XMLItem, PropFindsWholeNamesIgnoringAsciiCase) {
  const PropCase cases[] = {
      {"name=\"x\"", "NAME", true, "x"},
      {"name=\"x\"", "ame", false, ""},
      {"aname=\"x\" name=\"y\"", "name", true, "y"},
      {"a=\"1\" a=\"2\"", "a", true, "1"},  // the first occurrence counts
      {"a=\"\"", "a", true, ""},
      {"a=\"1\"", "b", false, ""},
      {"a=\"&#60;&#34;\"", "a", true, "<\""},
      {"a=\"x b=&#34;\" b=\"2\"", "b", true, "2"},
      {"\xc3\xa4=\"1\"", "\xc3\x84", false, ""},  // only ASCII letters fold
      {"\xc3\xa4=\"1\"", "\xc3\xa4", true, "1"},
      {"a=\"unterminated", "a", true, "unterminated"},
      {"", "a", false, ""},
      {"a=\"1\"", "", false, ""},
  };
  for (const PropCase& c : cases) {
    TkboXMLItem item;
    item.SetText(c.text);
    EXPECT_EQ(item.PropExists(c.name), c.exists) << c.text.constData() << " / " << c.name.constData();
    EXPECT_EQ(item.Prop(c.name), c.value) << c.text.constData() << " / " << c.name.constData();
  }
}

// Replacing a value also takes over the spelling of the name from the call: setting "A" turns
// a="1" into A="..." at the same place.
TEST(XMLItem, SetPropKeepsPlaceAndAppendsNew) {
  TkboXMLItem item;
  item.SetProp("a", "1");
  EXPECT_EQ(item.Text(), "a=\"1\"");
  item.SetProp("b", "2");
  EXPECT_EQ(item.Text(), "a=\"1\" b=\"2\"");
  item.SetProp("A", "<x>");
  EXPECT_EQ(item.Text(), "A=\"&#60;x&#62;\" b=\"2\"");
  item.SetProp("b", "");
  EXPECT_EQ(item.Text(), "A=\"&#60;x&#62;\" b=\"\"");
  item.SetProp("c", "\xc3\xbc\n");
  EXPECT_EQ(item.Text(), "A=\"&#60;x&#62;\" b=\"\" c=\"\xc3\xbc&#10;\"");
  EXPECT_EQ(item.Prop("c"), "\xc3\xbc\n");
}

TEST(XMLItem, DeletePropRemovesAttributeAndBlankAfterIt) {
  struct Case {
    QByteArray text, name, after;
  };
  const Case cases[] = {
      {"a=\"1\" b=\"2\" c=\"3\"", "a", "b=\"2\" c=\"3\""},
      {"a=\"1\" b=\"2\" c=\"3\"", "B", "a=\"1\" c=\"3\""},
      {"a=\"1\" b=\"2\"", "b", "a=\"1\" "},
      {"a=\"1\"", "a", ""},
      {"a=\"1\"", "z", "a=\"1\""},
  };
  for (const Case& c : cases) {
    TkboXMLItem item;
    item.SetText(c.text);
    item.DeleteProp(c.name);
    EXPECT_EQ(item.Text(), c.after) << c.text.constData() << " - " << c.name.constData();
  }
  TkboXMLItem item;  // after deleting the last attribute, a new one needs no blank
  item.SetText("a=\"1\" b=\"2\"");
  item.DeleteProp("b");
  // DeleteProp left "a="1" " with its blank at the end; that blank now separates the new
  // attribute, so no second one may be added.
  item.SetProp("c", "3");
  EXPECT_EQ(item.Text(), "a=\"1\" c=\"3\"");
}

TEST(XMLItem, ChildListOperations) {
  TkboXMLItem root;
  TkboXMLItem* a = root.Add("a");
  TkboXMLItem* b = root.Add("B");
  EXPECT_EQ(root.Find("b"), 1);
  EXPECT_EQ(root.Find("c"), -1);
  EXPECT_EQ(root.Count(), 2);
  TkboXMLItem* c = root.FindItem("c");  // appended when missing
  EXPECT_EQ(root.Count(), 3);
  EXPECT_EQ(c->Name(), "c");
  EXPECT_EQ(root.FindItem("A"), a);
  EXPECT_EQ(root.IndexOf(c), 2);
  EXPECT_EQ(root.IndexOf(&root), -1);

  // Moving an item takes it out of its former parent.
  TkboXMLItem* d = a->Add("d");
  EXPECT_EQ(d->GetRoot(), &root);
  root.InsertItem(0, d);
  EXPECT_EQ(DumpXML(&root), "(d,a,B,c)");
  EXPECT_EQ(a->Count(), 0);
  EXPECT_EQ(d->Parent(), &root);
  // The index counts after the item has left its old place: without a, (d,a,B,c) is (d,B,c), and 3
  // is its end. Inserting first and removing afterwards would give (d,B,a,c).
  root.InsertItem(3, a);
  EXPECT_EQ(DumpXML(&root), "(d,B,c,a)");
  b->AddItem(c);
  EXPECT_EQ(DumpXML(&root), "(d,B(c),a)");

  delete b;  // leaves the parent's list, with its subtree
  EXPECT_EQ(DumpXML(&root), "(d,a)");
  root.SetName("r");
  root.SetText("x=\"1\"");
  // Clear drops the children but keeps name and attribute text, as the dump below shows.
  root.Clear();
  EXPECT_EQ(root.Count(), 0);
  EXPECT_TRUE(root.Loaded());  // only an unloadable item counts as not loaded after Clear
  EXPECT_EQ(DumpXML(&root), "r[x=\"1\"]");
  root.SetUnloadable(true);
  root.Clear();
  EXPECT_FALSE(root.Loaded());
}

TEST(XMLItem, OffsetHoldsFortyBits) {
  TkboXMLItem item;
  // One item takes all the values in turn: 2^32 has no low 32 bits set and 2^32 - 1 has only
  // those, so a part left over from the value before would show.
  for (int64_t offset : {int64_t(0), int64_t(1) << 32, (int64_t(1) << 32) - 1, TkboXMLItem::MaxOffset}) {
    item.SetOffset(offset);
    EXPECT_EQ(item.Offset(), offset);
  }
  // An offset out of range is refused, never cut to fit, as a cut offset would point to another
  // place in the stream.
  EXPECT_THROW(item.SetOffset(TkboXMLItem::MaxOffset + 1), EStreamError);
  EXPECT_THROW(item.SetOffset(-1), EStreamError);
}

}  // namespace
