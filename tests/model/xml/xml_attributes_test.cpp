// The one attribute grammar, as the items read it.
#include <gtest/gtest.h>

#include "model/xml/kboXML.h"
#include "model/xml/kboXMLAttributes.h"

namespace {
QByteArray Attributes(const QByteArray& text) {
  QByteArray out;
  TkboXMLAttrCursor cursor(text);
  TkboXMLAttr attr;
  while (cursor.Next(attr)) out += '[' + attr.Name.toByteArray() + '|' + attr.Value.toByteArray() + ']';
  return out;
}
}  // namespace

TEST(XMLAttributes, CursorReadsNameByName) {
  struct Row {
    const char* Text;
    const char* Read;
  } rows[] = {
      {"a=\"1\" b=\"2\"", "[a|1][b|2]"},
      {"  a =\"1\"b=\"\"", "[a|1][b|]"},
      {"a=\"x y=\" z=\"2\"", "[a|x y=][z|2]"},  // text inside a value is no name
      {"a=\"open", "[a|open]"},                 // a value runs to the end
      {"a=1 b=\"2\"", "[a|2]"},                 // the next quote opens the value
      {"=\"1\"", ""},
      {"a", ""},
      {"", ""},
  };
  for (const Row& r : rows) EXPECT_EQ(Attributes(r.Text), r.Read) << r.Text;
}

TEST(XMLAttributes, ItemFindsOnlyWholeAttributes) {
  TkboXMLItem item;
  item.SetText("Text=\"a Name=\" Name=\"real\"");
  EXPECT_EQ(item.Prop("Name"), "real");
  item.SetProp("Name", "new");
  EXPECT_EQ(item.Text(), "Text=\"a Name=\" Name=\"new\"");
  item.DeleteProp("name");
  EXPECT_EQ(item.Text(), "Text=\"a Name=\" ");
  EXPECT_FALSE(item.PropExists("Name"));
}
