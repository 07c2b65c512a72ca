#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "platform/io/kboFiles.h"
#include "tests/unsaveable_file.h"
#include "zq_xml_test_util.h"

namespace {

const QByteArray H = "<?xml version=\"1.0\"?>";

TEST(ZqXMLReader, ReadsTheDialect) {
  const QByteArray longValue(5000, 'v');
  const struct {
    QByteArray text, dump;
  } cases[] = {
      {H + "<item/>", "item"},
      {H + "<item />", "item"},
      {H + "<item a=\"1\"/>", "item[a=\"1\"]"},
      {H + "<item a=\"1\" />", "item[a=\"1\" ]"},
      {H + "<r><a/><b x=\"2\"><c/></b></r>", "r(a,b[x=\"2\"](c))"},
      {H + "\r\n<r>\r\n  <a/>\r\n</r>\r\n", "r(a)"},
      // Text between tags is lost; the end tag compares without case.
      {H + "<item>text<sub/>more</ITEM>", "item(sub)"},
      // Missing end tags: the elements end where the data ends.
      {H + "<r><a><b/>", "r(a(b))"},
      {H + "<r><a>", "r(a)"},
      {H + "", ""},
      // Comments before the declaration and between elements; "--->" does
      // not close one.
      {"<!-- first -->" + H + "<r><!-- a <b/> --><c/></r>", "r(c)"},
      {H + "<r><!-- x ---><d/> --><e/></r>", "r(e)"},
      {H + "<r><!-- never closed <a/>", "r"},
      // Only the blank separates: a tab stays in the name.
      {H + "<a\tb=\"1\"/>", "a\tb=\"1\""},
      {H + "<r a=\"1\"   b=\"2\"/>", "r[a=\"1\"   b=\"2\"]"},
      {H + "<r v=\"" + longValue + "\"/>", "r[v=\"" + longValue + "\"]"},
      // Only the first element is read.
      {H + "<a/><b/>", "a"},
      {"<?xml?><r/>", "r"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseZq(c.text), c.dump) << c.text.left(80).constData();
    EXPECT_EQ(ParseZq(c.text, 3), c.dump) << "short reads: " << c.text.left(80).constData();
  }
}

TEST(ZqXMLReader, ReadsValuesWithReferences) {
  TMemoryStream stream(H + "<r a=\"x&quot;y\" b=\"&#8364;&#38;\"/>");
  TzqXMLDocument doc;
  doc.LoadFromStream(stream);
  EXPECT_EQ(doc.Root()->Prop("a"), "x\"y");
  EXPECT_EQ(doc.Root()->Prop("b"), "\xe2\x82\xac&");
}

TEST(ZqXMLReader, MalformedInputIsAnInvalidFormat) {
  const QByteArray bad = "!Invalid file format";
  QByteArray deep = H;
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  const QByteArray cases[] = {
      "<r/>",                         // no declaration
      "<xml?><r/>",                   // no declaration
      "<?XML version=\"1.0\"?><r/>",  // the declaration's name has case
      H + "<r <a/></r>",              // "<" in a tag
      H + "<r><a x=\"1",              // the data ends inside a tag
      "<?xml",                        // ...also in the declaration
      H + "<r><a></b></r>",           // end tag of another element
      deep,                           // nesting too deep to read safely
  };
  for (const QByteArray& text : cases) EXPECT_EQ(ParseZq(text), bad) << text.left(60).constData();

  // A reader stops where the format breaks and keeps what it read.
  TMemoryStream stream(H + "<r><a/><b></c></r>");
  TzqXMLDocument doc;
  EXPECT_THROW(doc.LoadFromStream(stream), Exception);
  EXPECT_EQ(DumpZq(doc.Root()), "r(a)");
}

TEST(ZqXMLReader, NoiseNeverCrashes) {
  QRandomGenerator random(46);
  const char alphabet[] = "<>/!-?xml =\"a&#;\r\n";
  for (int round = 0; round < 500; ++round) {
    QByteArray text = round % 2 ? H : QByteArray();
    const int n = int(random.bounded(200));
    for (int i = 0; i < n; ++i)
      text += round % 3 ? alphabet[random.bounded(int(sizeof alphabet - 1))] : char(random.bounded(256));
    const QByteArray result = ParseZq(text);
    if (result.startsWith('!')) {
      EXPECT_EQ(result, "!Invalid file format");
    }
  }
}

TEST(ZqXMLReader, LeavesTheStreamBehindTheLastByteItRead) {
  const QByteArray tail = "<tail/>" + QByteArray(10000, ' ');
  const struct {
    QByteArray text;
    qsizetype consumed;
  } cases[] = {
      {H + "<r><a/></r>", H.size() + 11},
      {H + "<r/>", H.size() + 4},
      // A failure leaves it behind the byte that broke the format.
      {H + "<r></x>", H.size() + 7},
  };
  for (const auto& c : cases) {
    TrickleStream stream(c.text + tail, 100);
    TzqXMLDocument doc;
    try {
      doc.LoadFromStream(stream);
    } catch (const Exception&) {
    }
    EXPECT_EQ(stream.Position(), c.consumed) << c.text.constData();
  }
}

TzqXMLDocument* SampleDocument(TzqXMLDocument& doc) {
  TzqXMLItem* r = doc.Root();
  r->SetName("program");
  r->SetProp("pos", "1:1");
  TzqXMLItem* block = r->Add();
  block->SetName("block");
  block->Add()->SetName("empty");
  TzqXMLItem* call = block->Add();
  call->SetName("call");
  call->SetText(" raw=\"&amp;\"");  // set directly: written as it stands
  return &doc;
}

TEST(ZqXMLWriter, WritesOneLineOrIndentedLines) {
  TzqXMLDocument doc;
  SampleDocument(doc);
  EXPECT_EQ(SaveZq(doc), H + "<program pos=\"1:1\"><block><empty/><call raw=\"&amp;\"/></block></program>");
  doc.SetIndented(true);
  EXPECT_EQ(SaveZq(doc),
            H + "\r\n<program pos=\"1:1\">\r\n  <block>\r\n    <empty/>\r\n    <call raw=\"&amp;\"/>\r\n"
                "  </block>\r\n</program>\r\n");
}

TEST(ZqXMLWriter, LargeTreesRoundTrip) {
  TzqXMLDocument doc;
  doc.Root()->SetName("r");
  for (int i = 0; i < 3000; ++i) {
    TzqXMLItem* item = doc.Root()->Add();
    item->SetName("i");
    item->SetProp("n", QByteArray::number(i));
  }
  TMemoryStream stream(SaveZq(doc));
  TzqXMLDocument back;
  back.LoadFromStream(stream);
  ASSERT_EQ(back.Root()->Count(), 3000);
  EXPECT_EQ(back.Root()->Items(2999)->Prop("n"), "2999");
  EXPECT_EQ(SaveZq(back), stream.Data());
}

class ZqXMLFiles : public ::testing::Test {
 protected:
  QString Path(const char* name) const { return QDir(FDir.path()).filePath(QLatin1String(name)); }
  QByteArray Read(const QString& path) const {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  QTemporaryDir FDir;
};

TEST_F(ZqXMLFiles, SaveAndLoad) {
  TzqXMLDocument doc;
  SampleDocument(doc);
  doc.SaveToFile(Path("p.xml"));
  EXPECT_EQ(Read(Path("p.xml")), SaveZq(doc));
  TzqXMLDocument back;
  back.LoadFromFile(Path("p.xml"));
  EXPECT_EQ(SaveZq(back), SaveZq(doc));
  EXPECT_EQ(kbotest::SaveLeftovers(FDir.path()), QStringList());
}

TEST_F(ZqXMLFiles, AMissingFileChangesNothing) {
  TzqXMLDocument doc;
  SampleDocument(doc);
  EXPECT_THROW(doc.LoadFromFile(Path("none.xml")), EFOpenError);
  EXPECT_EQ(DumpZq(doc.Root()), "program[pos=\"1:1\"](block(empty,call[ raw=\"&amp;\"]))");
}

TEST_F(ZqXMLFiles, AFailedSaveKeepsTheOldFile) {
  const QString path = kbotest::UnsaveableFile(FDir.path(), "old");
  ASSERT_FALSE(path.isEmpty());
  TzqXMLDocument doc;
  SampleDocument(doc);
  EXPECT_THROW(doc.SaveToFile(path), EStreamError);
  EXPECT_EQ(Read(path), "old");
}

}  // namespace

namespace {

// A tree far deeper than any recursion could walk is written, copied and
// freed all the same; the copy writes what the original writes, and a
// shallow tree's text shows the walk's order.
TEST(ZqXMLWriter, DeepTreesAreWrittenCopiedAndFreed) {
  constexpr int Depth = 300000;
  TzqXMLDocument doc;
  doc.Root()->SetName("r");
  TzqXMLItem* item = doc.Root();
  for (int i = 0; i < Depth; ++i) {
    item = item->Add();
    item->SetName("a");
  }
  item->Add()->SetName("b");
  item->Add()->SetName("c");
  const QByteArray text = SaveZq(doc);
  EXPECT_EQ(text.size(), H.size() + 7 + Depth * 7 + 8);
  EXPECT_TRUE(text.contains("<a><b/><c/></a></a>"));
  EXPECT_TRUE(text.endsWith("</a></a></r>")) << text.right(32).toStdString();

  TzqXMLDocument copy;
  copy.Root()->Assign(doc.Root());
  EXPECT_EQ(SaveZq(copy), text);
  doc.Root()->Items(0)->Items(0)->Assign(doc.Root()->Items(0));  // a copy of its own parent
  copy.Clear();
  EXPECT_EQ(copy.Root()->Count(), 0);

  TzqXMLDocument small;
  small.Root()->SetName("r");
  TzqXMLItem* a = small.Root()->Add();
  a->SetName("a");
  a->Add()->SetName("x");
  a->Add()->SetName("y");
  small.Root()->Add()->SetName("b");
  TzqXMLDocument smallCopy;
  smallCopy.Root()->Assign(small.Root());
  EXPECT_EQ(SaveZq(smallCopy), H + "<r><a><x/><y/></a><b/></r>");
}

}  // namespace
