/*
 * Runs the XML reader and writer against texts held in memory. ParseXML loads a text and returns
 * either the dump of its tree or "!" and the exception's message, so good and malformed input
 * share the same tables. Most reading tests repeat each text with several chunk sizes to move the
 * buffer boundaries. Other tests take items out of a document and use them after it has gone. The
 * writer is checked byte for byte and by reading its output back.
 */
#include <gtest/gtest.h>

#include <random>

#include "model/xml/kboXML.h"
#include "xml_test_util.h"

namespace {

const QByteArray Invalid = "!Invalid file format";

struct ParseCase {
  QByteArray text;
  QByteArray dump;
};

// Every case reads the same through any buffer boundary.
void ExpectParses(const ParseCase& c) {
  // A chunk of 2^30 delivers the whole text at once; a chunk of 1 puts a boundary between any two
  // bytes, including those inside "<?xml", "<!--" and "</".
  for (int64_t chunk : {int64_t(1) << 30, int64_t(1), int64_t(2), int64_t(3), int64_t(7)})
    EXPECT_EQ(ParseXML(c.text, chunk), c.dump) << c.text.constData() << " (chunk " << chunk << ")";
}

// The declaration is required, but what follows the root is not read. An end tag matches its start
// tag whatever the ASCII case and may have a blank after the name, not before it. The blank in "<a
// x="1" />" stays in the attribute text, whereas "<a />" has an empty one.
TEST(XMLReader, ElementsAndEndTags) {
  const ParseCase cases[] = {
      {kXmlHead + "<a/>", "a"},
      {kXmlHead + "<a />", "a"},
      {kXmlHead + "<a x=\"1\"/>", "a[x=\"1\"]"},
      {kXmlHead + "<a x=\"1\" />", "a[x=\"1\" ]"},
      {kXmlHead + "<a x=\"1\"></a>", "a[x=\"1\"]"},
      {kXmlHead + "<a></a >", "a"},
      {kXmlHead + "<a><b/></A>", "a(b)"},
      {kXmlHead + "\r\n<a>\r\n  <b y=\"&#60;\">text is ignored</b>\r\n  <c/>\r\n</a>\r\n",
       "a(b[y=\"&#60;\"],c)"},
      {kXmlHead + "<a><b>", "a(b)"},  // open elements close at the end of the stream
      {kXmlHead + "<a><b><c/>", "a(b(c))"},
      {kXmlHead + "<a/><b/>", "a"},  // nothing after the root is read
      {kXmlHead + "<a></a><garbage", "a"},
      {kXmlHead, ""},
      {"\xef\xbb\xbf" + kXmlHead + "<a/>", "a"},
      {"<?xml?><a/>", "a"},
      {kXmlHead + "</a>", ""},
      {kXmlHead + "<a></b>", Invalid},
      {kXmlHead + "<a><b></a>", Invalid},
      {kXmlHead + "<a></ a>", Invalid},
      {kXmlHead + "<a x=\"1\"", Invalid},
      {kXmlHead + "<a <b/>", Invalid},
      {kXmlHead + "<a><>", Invalid},
      {kXmlHead + "<a>< b/></a>", Invalid},
      {"", Invalid},
      {"<a/>", Invalid},
      {"<?xm version=\"1.0\"?><a/>", Invalid},
      {"<?xml", Invalid},
  };
  for (const ParseCase& c : cases) ExpectParses(c);
}

// A comment ends at the first "-->" after its complete "<!--", and one still open at the end of
// the stream is no error. With a single dash, "<!-x/>" is an ordinary element named "!-x".
TEST(XMLReader, CommentsAreSkippedWherever) {
  const ParseCase cases[] = {
      {"<!-- before the declaration -->" + kXmlHead + "<a/>", "a"},
      {kXmlHead + "<!-- x --><a/>", "a"},
      {kXmlHead + "<a><!-- <c/> --><b/></a>", "a(b)"},
      {kXmlHead + "<a><!-- a -- b --><b/><!-- c --></a>", "a(b)"},
      {kXmlHead + "<a><!----><b/></a>", "a(b)"},
      {kXmlHead + "<a><!-->--><b/></a>", "a(b)"},  // "<!-->" does not close the comment
      {kXmlHead + "<a><!-- open to the end", "a"},
      {kXmlHead + "<a><!-x/></a>", "a(!-x)"},  // not a comment
  };
  for (const ParseCase& c : cases) ExpectParses(c);
}

// The writer marks unloadable items with ld="0"; left in the text, the mark would look like an
// attribute of the item. It goes only in exactly this form, with the name in either case, at the
// start of the text or after a blank. A marker right behind a removed one goes too, since it then
// stands where an attribute starts.
TEST(XMLReader, UnloadMarkerIsRemovedOnFullLoad) {
  const ParseCase cases[] = {
      {kXmlHead + "<a ld=\"0\"><b/></a>", "a(b)"},
      {kXmlHead + "<a><p x=\"1\" ld=\"0\"><b/></p></a>", "a(p[x=\"1\"](b))"},
      {kXmlHead + "<a><p LD=\"0\" x=\"1\"/></a>", "a(p[ x=\"1\"])"},
      {kXmlHead + "<a><p old=\"0\"/></a>", "a(p[old=\"0\"])"},
      {kXmlHead + "<a><p ld=\"00\"/></a>", "a(p[ld=\"00\"])"},
      {kXmlHead + "<a><p ld=\"1\" ld=\"0\"/></a>", "a(p[ld=\"1\"])"},  // not only the first ld
      {kXmlHead + "<a><p ld=\"0\" x=\"1\" Ld=\"0\"><b/></p></a>", "a(p[ x=\"1\"](b))"},
      {kXmlHead + "<a><p x=\"1\"ld=\"0\"/></a>", "a(p[x=\"1\"ld=\"0\"])"},  // no attribute start
      {kXmlHead + "<a><p ld=\"0\"ld=\"0\" ld=\"0\" x=\"1\"/></a>", "a(p[ x=\"1\"])"},
      {kXmlHead + "<a><p x=\"0\" w=\"10\" lD=\"0\"/></a>", "a(p[x=\"0\" w=\"10\"])"},  // zeros before it
      {kXmlHead + "<a><p x=\"1\"\tld=\"0\"/></a>", "a(p[x=\"1\"\tld=\"0\"])"},  // only a blank starts one
      {kXmlHead + "<a><p d=\"0\" xd=\"0\" l=\"0\"/></a>", "a(p[d=\"0\" xd=\"0\" l=\"0\"])"},
      {kXmlHead + "<a><p ld=\"0 \" ld= \"0\" ld =\"0\"/></a>", "a(p[ld=\"0 \" ld= \"0\" ld =\"0\"])"},
      // Many markers in one tag (a fuzzer's find) are removed in one pass.
      {kXmlHead + "<a><p" + QByteArray(" ld=\"0\"").repeated(200000) + " x=\"1\"/></a>", "a(p[ x=\"1\"])"},
  };
  for (const ParseCase& c : cases) ExpectParses(c);
}

TEST(XMLReader, LongTagsAndLongCommentsCrossTheBuffer) {
  const QByteArray value(300000, 'v');
  // The long run of dashes offers a possible start of "-->" at each byte, also across buffer
  // boundaries.
  const QByteArray comment = "<!--" + QByteArray(200000, '-') + " -->";
  ExpectParses({kXmlHead + "<a>" + comment + "<b x=\"" + value + "\"/></a>", "a(b[x=\"" + value + "\"])"});
  // "<!--" starts at offset pad, as the declaration and "<a>" are taken off the number of blanks.
  // With pad 65533 its first three bytes lie before 65536 and the fourth behind it.
  for (int pad = 65530; pad < 65540; ++pad)  // "<!--" and tags split at the default buffer size
    EXPECT_EQ(ParseXML(kXmlHead + "<a>" + QByteArray(pad - kXmlHead.size() - 3, ' ') + "<!-- c --><b/></a>"),
              "a(b)");
}

TEST(XMLReader, DeepNestingIsRefusedNotOverflowed) {
  const int max = TkboXMLReader::MaxDepth;
  // The root plus MaxDepth levels below it are accepted, which makes max + 1 open tags; one more
  // is refused. DumpXML calls itself for each level, so it relies on this limit as well.
  EXPECT_NE(ParseXML(kXmlHead + QByteArray("<a>").repeated(max + 1)), Invalid);
  EXPECT_EQ(ParseXML(kXmlHead + QByteArray("<a>").repeated(max + 2)), Invalid);
  EXPECT_EQ(ParseXML(kXmlHead + QByteArray("<a>").repeated(500000)), Invalid);
}

TEST(XMLReader, ReadsOneElementFromTheMiddleOfAStream) {
  TMemoryStream stream(QByteArray("xx<a><b/></a>  <c/>"));
  stream.SetPosition(2);
  TkboXMLItem item;
  {
    TkboXMLReader reader(stream);
    reader.ReadRootItem(&item, true);
  }
  EXPECT_EQ(DumpXML(&item), "a(b)");
  EXPECT_EQ(stream.Position(), 13);  // right after "</a>"
}

// Items read together share memory; each stays usable until it goes itself,
// wherever it moves, whichever goes first: the reader, the document, the
// items read beside it.
TEST(XMLReader, ItemsLiveOnWithoutTheirReaderAndNeighbours) {
  QByteArray text = kXmlHead + "<r>";
  for (int i = 0; i < 300; ++i)
    text += "<i" + QByteArray::number(i) + " v=\"" + QByteArray::number(i) + "\"/>";
  text += "</r>";
  TkboXMLItem kept;
  {
    TkboXMLDocument doc;
    TMemoryStream stream(text);
    doc.LoadFromStream(stream);
    TkboXMLItem* root = doc.Root();
    ASSERT_EQ(root->Count(), 300);
    // Going down from 299 keeps the lower indexes valid while items leave root. Items 299, 296 and
    // so on to 2 are put in front one by one, so kept holds i2, i5, i8 and onwards: number 3 * i +
    // 2 at index i.
    for (int i = 299; i >= 0; i -= 3) kept.InsertItem(0, root->Items(i));   // every third one, in order
    for (int i = root->Count() - 1; i >= 0; i -= 2) delete root->Items(i);  // others one by one
    // An item added by hand below one that was read mixes both kinds of memory in one subtree.
    root->Items(0)->Add("added")->SetText("a=\"1\"");
  }  // the rest goes with the document
  ASSERT_EQ(kept.Count(), 100);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(kept.Items(i)->Name(), "i" + QByteArray::number(3 * i + 2));
    EXPECT_EQ(kept.Items(i)->Prop("v"), QByteArray::number(3 * i + 2));
  }
  kept.Items(50)->SetProp("w", "changed");
  delete kept.Items(0);
  // Index 50 held i152 (3 * 50 + 2); it is 49 now that the first item is deleted.
  EXPECT_EQ(kept.Items(49)->Text(), "v=\"152\" w=\"changed\"");
  EXPECT_EQ(kept.Count(), 99);
}

// Attribute texts read together share memory as well: a change to one
// leaves the others as they were, also for the last text left of its memory,
// which changes in place; each ends in a zero byte, as a text of its own does.
TEST(XMLReader, TextsReadTogetherChangeOneByOne) {
  QByteArray text = kXmlHead + "<r>";
  for (int i = 0; i < 2000; ++i) text += "<i v=\"" + QByteArray::number(i) + "\"/>";
  text += "<long v=\"" + QByteArray(5000, 'x') + "\"/></r>";
  TkboXMLItem kept;
  {
    TkboXMLDocument doc;
    TMemoryStream stream(text);
    doc.LoadFromStream(stream);
    TkboXMLItem* root = doc.Root();
    ASSERT_EQ(root->Count(), 2001);
    for (int i = 0; i < root->Count(); ++i) {
      const QByteArray& t = root->Items(i)->Text();
      // Callers may pass constData() on as a C string, so the byte after the text must be zero
      // even where texts lie side by side.
      ASSERT_EQ(t.constData()[t.size()], '\0') << i;
    }
    // Replacing, emptying and extending a text from itself are three ways of changing it; the
    // untouched neighbours 9 and 13 must not notice.
    root->Items(10)->SetProp("v", "ten");
    root->Items(11)->DeleteProp("v");
    root->Items(12)->SetText(root->Items(12)->Text() + " w=\"1\"");
    EXPECT_EQ(root->Items(9)->Text(), "v=\"9\"");
    EXPECT_EQ(root->Items(10)->Text(), "v=\"ten\"");
    EXPECT_EQ(root->Items(11)->Text(), "");
    EXPECT_EQ(root->Items(13)->Text(), "v=\"13\"");
    EXPECT_EQ(root->Items(2000)->Prop("v"), QByteArray(5000, 'x'));
    kept.AddItem(root->Items(1500));
    kept.AddItem(root->Items(1501));
  }
  // With the document and this item gone, the remaining text is the last one left. It then first
  // grows by some 3000 bytes and afterwards changes at its front.
  delete kept.Items(1);
  TkboXMLItem* last = kept.Items(0);
  last->SetProp("w", QByteArray(3000, 'w'));
  last->SetProp("v", "0");
  EXPECT_EQ(last->Text(), "v=\"0\" w=\"" + QByteArray(3000, 'w') + "\"");
}

// Truncation anywhere and random bytes give a tree or "Invalid file format",
// never another failure.
TEST(XMLReader, MalformedInputNeverCrashes) {
  const QByteArray doc =
      kXmlHead + "\r\n<r a=\"1\"><!-- c --><p ld=\"0\" t=\"&#60;\"><b x=\"2\"/><c></c></p><q/></r>\r\n";
  for (qsizetype n = 0; n <= doc.size(); ++n) {
    const QByteArray part = doc.left(n);
    // ParseXML catches only TkboInvalidXMLException, so an exception of another kind would leave
    // it and fail the test.
    const QByteArray result = ParseXML(part);
    const qsizetype lt = part.lastIndexOf('<'), gt = part.lastIndexOf('>');
    // The last "<" lies behind the last ">", so a tag is unfinished and must be refused. An open
    // comment is left out, because it may run to the end. Other cuts need only return.
    if (n >= kXmlHead.size() && lt > gt && !part.mid(lt).startsWith("<!--")) {
      EXPECT_EQ(result, Invalid) << part.constData();  // cut inside a tag
    }
  }
  // The fixed seed gives the same texts on each run, so a failure can be repeated.
  std::mt19937 random(1);
  const char alphabet[] = "<>/!- =\"ab\r\n\0\xff";
  for (int round = 0; round < 3000; ++round) {
    QByteArray text = round % 2 ? kXmlHead : QByteArray();
    const int length = int(random() % 200);
    // The "- 1" leaves out the literal's own terminator but keeps the zero byte written inside it.
    // Every third round draws from all byte values instead.
    for (int i = 0; i < length; ++i)
      text += round % 3 ? alphabet[random() % (sizeof alphabet - 1)] : char(random());
    const QByteArray result = ParseXML(text, 1 + round % 5);
    if (round % 2 == 0 && !text.contains("<?xml")) {
      EXPECT_EQ(result, Invalid) << text.toHex().constData();
    }
  }
}

// The sample has an item for each case of the writer: with attributes, unloadable without any,
// empty, and with a text that already starts with a blank, before which no second blank may be
// written.
TkboXMLDocument* SampleDocument(TkboXMLDocument& doc) {
  TkboXMLItem* root = doc.Root();
  root->SetName("report");
  root->SetProp("a", "1");
  TkboXMLItem* page = root->Add("page0");
  page->SetUnloadable(true);
  page->Add("b")->SetProp("x", "<");
  root->Add("empty");
  root->Add("c")->SetText(" lead=\"1\"");
  return &doc;
}

TEST(XMLWriter, AutoIndentByteForByte) {
  TkboXMLDocument doc;
  SampleDocument(doc);
  doc.SetAutoIndent(true);
  EXPECT_EQ(SaveXML(doc), kXmlHead +
                              "\r\n"
                              "<report a=\"1\">\r\n"
                              "  <page0 ld=\"0\">\r\n"
                              "    <b x=\"&#60;\"/>\r\n"
                              "  </page0>\r\n"
                              "  <empty/>\r\n"
                              "  <c lead=\"1\"/>\r\n"
                              "</report>\r\n");
  doc.SetAutoIndent(false);
  EXPECT_EQ(
      SaveXML(doc),
      kXmlHead + "<report a=\"1\"><page0 ld=\"0\"><b x=\"&#60;\"/></page0><empty/><c lead=\"1\"/></report>");
  // Reading back drops the ld marker and the blank before lead, so this tree is not the dump of
  // the original word for word.
  EXPECT_EQ(ParseXML(SaveXML(doc)), "report[a=\"1\"](page0(b[x=\"&#60;\"]),empty,c[lead=\"1\"])");
}

TEST(XMLWriter, UnloadableItemWithoutAttributesAndWithoutChildren) {
  TkboXMLDocument doc;
  doc.Root()->SetName("page0");
  doc.Root()->SetUnloadable(true);
  EXPECT_EQ(SaveXML(doc), kXmlHead + "<page0 ld=\"0\"/>");
}

TEST(XMLWriter, LargeTreeRoundTripsInPieces) {
  TkboXMLDocument doc;
  doc.Root()->SetName("r");
  for (int i = 0; i < 3000; ++i) {
    TkboXMLItem* item = doc.Root()->Add("i" + QByteArray::number(i % 7));
    item->SetProp("n", QByteArray::number(i) + " \xc3\xa4<\"&\r\n");
    if (i % 3 == 0) item->Add("c")->SetProp("v", QByteArray(i % 200, 'z'));
  }
  for (bool indent : {false, true}) {
    doc.SetAutoIndent(indent);
    const QByteArray saved = SaveXML(doc);
    // The size makes sure that the text fills several of the reader's 65536-byte buffers.
    EXPECT_GT(saved.size(), 200000);
    // 4093 is odd, so the pieces do not line up with the buffer. Both forms must give the same
    // tree, as the line breaks and indents between elements are ignored.
    EXPECT_EQ(ParseXML(saved, 4093), DumpXML(doc.Root()));
  }
}

}  // namespace
