// What our writer produces, read by a general XML reader.
#include <gtest/gtest.h>

#include <QXmlStreamReader>

#include "model/xml/kboXML.h"
#include "xml_test_util.h"

namespace {

// One line per element, depth:name{attr=value;...}, from QXmlStreamReader,
// or "error". The unload marker, an ordinary attribute here, is left out.
QByteArray DumpWithQt(const QByteArray& xml) {
  QXmlStreamReader reader(xml);
  QByteArray dump;
  int depth = 0;
  while (!reader.atEnd()) {
    const QXmlStreamReader::TokenType token = reader.readNext();
    if (token == QXmlStreamReader::EndElement) --depth;
    if (token != QXmlStreamReader::StartElement) continue;
    dump += QByteArray::number(depth++) + ':' + reader.name().toUtf8() + '{';
    for (const QXmlStreamAttribute& a : reader.attributes())
      if (a.name() != QLatin1String("ld")) dump += a.name().toUtf8() + '=' + a.value().toUtf8() + ';';
    dump += "}\n";
  }
  return reader.hasError() ? "error" : dump;
}

// The same from our reader, values decoded through Prop.
QByteArray DumpDecoded(const TkboXMLItem* item, int depth = 0) {
  QByteArray dump = QByteArray::number(depth) + ':' + item->Name() + '{';
  for (QByteArray text = item->Text().trimmed(); !text.isEmpty();) {  // name="value" ...
    const qsizetype eq = text.indexOf("=\"");
    const QByteArray name = text.left(eq);
    dump += name + '=' + item->Prop(name) + ';';
    text = text.mid(text.indexOf('"', eq + 2) + 1).trimmed();
  }
  dump += "}\n";
  for (int i = 0; i < item->Count(); ++i) dump += DumpDecoded(item->Items(i), depth + 1);
  return dump;
}

QByteArray Written(const QByteArray& value, bool indent) {
  TkboXMLDocument doc;
  doc.SetAutoIndent(indent);
  TkboXMLItem* root = doc.Root();
  root->SetName("report");
  TkboXMLItem* page = root->Add("page0");
  page->SetUnloadable(true);
  page->SetProp("v", value);
  page->Add("memo")->SetProp("Text", value + value);
  root->Add("empty");
  return SaveXML(doc);
}

QByteArray DumpOurs(const QByteArray& xml) {
  TkboXMLDocument doc;
  TStringStream stream(xml);
  doc.LoadFromStream(stream);
  return DumpDecoded(doc.Root());
}

QByteArray Expected(const QByteArray& v) {
  return "0:report{}\n1:page0{v=" + v + ";}\n2:memo{Text=" + v + v + ";}\n1:empty{}\n";
}

TEST(XMLCrossCheck, GeneralReaderSeesTheSameValues) {
  QByteArray printable;
  for (int c = 32; c < 127; ++c) printable += char(c);
  const QByteArray values[] = {
      "",
      printable,
      "line\r\nbreak\rcr\nlf",
      "&amp;&lt;&gt;&#60;&apos;",
      "\xc3\xa4\xc3\xb6\xc3\xbc \xe2\x82\xac \xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x98\x80",
      "a='b' c=\"d\"",
  };
  for (const QByteArray& value : values) {
    for (bool indent : {false, true}) {
      const QByteArray xml = Written(value, indent);
      EXPECT_EQ(DumpOurs(xml), Expected(value)) << xml.constData();
      EXPECT_EQ(DumpWithQt(xml), Expected(value)) << xml.constData();
      EXPECT_TRUE(xml.contains("<page0 v=\"") && xml.contains("\" ld=\"0\">"));
    }
  }
}

// Bytes that XML 1.0 forbids or normalises pass through our escaping
// unchanged; our reader gives them back, a general reader does not.
TEST(XMLCrossCheck, KnownDifferences) {
  struct Case {
    QByteArray value, qt;
  };
  std::vector<Case> cases = {
      {"a\tb", Expected("a b")},  // attribute-value normalisation
      {QByteArray("a\0b", 3), "error"},
      {"\xff\xfe", "error"},  // not UTF-8
      {"\xc3", "error"},
  };
  for (char c = 1; c < 32; ++c)
    if (c != '\t' && c != '\n' && c != '\r') cases.push_back({QByteArray(1, c), "error"});
  for (const Case& c : cases) {
    const QByteArray xml = Written(c.value, false);
    EXPECT_EQ(DumpOurs(xml), Expected(c.value)) << c.value.toHex().constData();
    EXPECT_EQ(DumpWithQt(xml), c.qt) << c.value.toHex().constData();
  }
  // "&quot;" in a value is taken for an escaped quote before it is written.
  EXPECT_EQ(DumpWithQt(Written("&quot;", false)), Expected("\""));
}

}  // namespace
