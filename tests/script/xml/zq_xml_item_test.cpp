#include <gtest/gtest.h>

#include "platform/kernel/kboStringList.h"
#include "zq_xml_test_util.h"

namespace {

QByteArray Bytes(const char* s, size_t n) { return QByteArray(s, qsizetype(n)); }

TEST(ZqXMLEscape, EscapesLineEndsQuotesBracketsAndAmpersands) {
  const struct {
    QByteArray value, escaped;
  } cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"a<b>c", "a&#60;b&#62;c"},
      {"say \"hi\"", "say &#34;hi&#34;"},
      {"\r\n", "&#13;&#10;"},
      {"&", "&#38;"},
      {"&quot;", "&#38;quot;"},
      {"&#34;", "&#38;#34;"},
      {"\t\x01'", "\t\x01'"},
      {"\xc3\xa4\xe2\x82\xac", "\xc3\xa4\xe2\x82\xac"},
  };
  for (const auto& c : cases) EXPECT_EQ(zqEscapeValue(c.value), c.escaped) << c.value.constData();
}

TEST(ZqXMLEscape, DecodesNumericReferencesAndQuot) {
  const struct {
    QByteArray escaped, value;
  } cases[] = {
      {"&#60;b&#62;", "<b>"},
      {"x&quot;y", "x\"y"},
      {"&amp;&lt;&gt;&apos;", "&amp;&lt;&gt;&apos;"},
      {"a&", "a&"},
      {"&#", "&#"},
      {"&#6", "&#6"},
      // No ";" in the value: the reference stays as it stands.
      {"&#65", "&#65"},
      {"&#65 and more", "&#65 and more"},
      {"&#1;x", "\x01x"},
      {"&#0;", Bytes("\0", 1)},
      {"&#233;", "\xe9"},
      // Above 255 the code point as UTF-8, not its low byte.
      {"&#256;", "\xc4\x80"},
      {"&#8364;", "\xe2\x82\xac"},
      {"&#119070;", "\xf0\x9d\x84\x9e"},
      {"&#55296;", "\xef\xbf\xbd"},
      {"&#38;#34;", "&#34;"},
  };
  for (const auto& c : cases) EXPECT_EQ(zqUnescapeValue(c.escaped), c.value) << c.escaped.constData();
  EXPECT_THROW(zqUnescapeValue("&#x41;"), EConvertError);
}

TEST(ZqXMLItem, PropRoundTripsEveryValue) {
  const QByteArray values[] = {"<tag>", "say \"hi\"", "cr\rlf\n",         "&", "&#34;",   "&#60;", "&quot;",
                               "&amp;", "a & b",      "\xc3\xa4\xc3\x9f", "",  "'single'"};
  for (const QByteArray& v : values) {
    TzqXMLDocument doc;
    doc.Root()->SetName("r");
    doc.Root()->SetProp("v", v);
    EXPECT_EQ(doc.Root()->Prop("v"), v);
    TMemoryStream stream(SaveZq(doc));
    TzqXMLDocument back;
    back.LoadFromStream(stream);
    EXPECT_EQ(back.Root()->Prop("v"), v) << v.constData();
  }
}

TEST(ZqXMLItem, SetPropEditsInPlaceOrAppends) {
  const struct {
    QByteArray text, name, value, after;
  } cases[] = {
      {"", "a", "1", "a=\"1\""},
      {"a=\"1\"", "b", "2", "a=\"1\" b=\"2\""},
      {"a=\"1\" ", "b", "2", "a=\"1\" b=\"2\""},
      // Found under another case: replaced where it stood, spelled as given.
      {"NAME=\"old\" b=\"2\"", "Name", "new", "Name=\"new\" b=\"2\""},
      {"b=\"2\" NAME=\"old\"", "Name", "new", "b=\"2\" Name=\"new\""},
      // No closing quote: the rest of the text is the old value.
      {"a=\"1\" b=\"open", "b", "2", "a=\"1\" b=\"2\""},
      // A longer name ending in the one set is another attribute.
      {"xa=\"1\"", "a", "2", "xa=\"1\" a=\"2\""},
      // Unicode upper-casing of the text before would move the offsets.
      {"t=\"\xc3\x9f\xc3\x9f\" x=\"1\"", "X", "2", "t=\"\xc3\x9f\xc3\x9f\" X=\"2\""},
      {"v=\"\"", "v", "<", "v=\"&#60;\""},
  };
  for (const auto& c : cases) {
    TzqXMLItem item;
    item.SetText(c.text);
    item.SetProp(c.name, c.value);
    EXPECT_EQ(item.Text(), c.after) << c.text.constData();
    EXPECT_EQ(item.Prop(c.name), c.value);
  }
}

TEST(ZqXMLItem, PropAndHasPropFindNamesWithoutAsciiCase) {
  TzqXMLItem item;
  item.SetText("a=\"1\"   Long=\"x&quot;y\" open=\"z \xc3\xa4=\"u\"");
  EXPECT_EQ(item.Prop("A"), "1");
  EXPECT_EQ(item.Prop("LONG"), "x\"y");  // blanks between attributes are fine
  EXPECT_TRUE(item.HasProp("long"));
  EXPECT_FALSE(item.HasProp("on"));
  EXPECT_EQ(item.Prop("missing"), "");
  EXPECT_EQ(item.Prop("open"), "z \xc3\xa4=");
  EXPECT_TRUE(item.HasProp("\xc3\xa4"));
  EXPECT_FALSE(item.HasProp("\xc3\x84"));  // only ASCII letters fold
  // Only a whole name counts, the first one wins, and a name needs its ="
  item.SetText("xpos=\"1\" pos1=\"2\" pos=\"3\" pos=\"4\"");
  EXPECT_EQ(item.Prop("pos"), "3");
  item.SetText("b=\"1\" pos=");
  EXPECT_FALSE(item.HasProp("pos"));
  item.SetText("a=\"unclosed");
  EXPECT_EQ(item.Prop("a"), "");
  // Set directly, Text is kept and written as it stands.
  item.SetText("v=\"<\"");
  EXPECT_EQ(item.Text(), "v=\"<\"");
}

TEST(ZqXMLItem, ChildrenMoveBetweenParentsAndKeepTheirOrder) {
  TzqXMLItem root;
  TzqXMLItem* a = root.Add();
  TzqXMLItem* b = root.Add();
  TzqXMLItem* c = root.Add();
  a->SetName("a");
  b->SetName("B");
  c->SetName("c");
  root.AddItem(a);  // already a child: moves to the end
  EXPECT_EQ(root.IndexOf(a), 2);
  EXPECT_EQ(root.IndexOf(b), 0);
  EXPECT_EQ(root.Find("b"), 0);
  EXPECT_EQ(root.Find("x"), -1);
  EXPECT_EQ(root.FindItem("C"), c);
  TzqXMLItem* x = root.FindItem("x");
  EXPECT_EQ(x->Name(), "x");
  EXPECT_EQ(root.Count(), 4);

  TzqXMLItem other;
  other.AddItem(b);
  EXPECT_EQ(b->Parent(), &other);
  EXPECT_EQ(root.IndexOf(b), -1);
  root.InsertItem(0, b);
  EXPECT_EQ(root.Items(0), b);
  EXPECT_EQ(other.Count(), 0);
  EXPECT_EQ(b->Add()->Root(), &root);
  EXPECT_THROW(root.Items(4), EListError);
  EXPECT_THROW(root.Items(-1), EListError);
  EXPECT_THROW(root.InsertItem(9, root.Add()), EListError);

  TObject::Free(c);  // a freed child leaves its parent's list
  EXPECT_EQ(root.IndexOf(c), -1);
  root.Clear();
  EXPECT_EQ(root.Count(), 0);
}

TEST(ZqXMLItem, AnItemNeverBecomesItsOwnDescendant) {
  TzqXMLItem root;
  TzqXMLItem* child = root.Add();
  TzqXMLItem* grandchild = child->Add();
  EXPECT_THROW(child->AddItem(child), EListError);
  EXPECT_THROW(grandchild->AddItem(&root), EListError);
  EXPECT_EQ(child->Parent(), &root);
  EXPECT_EQ(grandchild->Count(), 0);
}

TEST(ZqXMLItem, AssignCopiesDeeplyAlsoWithinOneTree) {
  TzqXMLItem root;
  root.SetName("r");
  root.SetText("t=\"1\"");
  root.SetData(42);
  TzqXMLItem* a = root.Add();
  a->SetName("a");
  a->Add()->SetName("a1");
  root.Add()->SetName("b");

  TzqXMLItem copy;
  copy.Add()->SetName("old");
  copy.Assign(&root);
  EXPECT_EQ(DumpZq(&copy), "r[t=\"1\"](a(a1),b)");
  EXPECT_EQ(copy.Data(), 42);
  copy.Assign(nullptr);
  EXPECT_EQ(DumpZq(&copy), "r[t=\"1\"]");

  // A descendant into its ancestor, and an ancestor into its descendant.
  root.Assign(a);
  EXPECT_EQ(DumpZq(&root), "a(a1)");
  root.Items(0)->Assign(&root);
  EXPECT_EQ(DumpZq(&root), "a(a(a1))");
}

}  // namespace
