/*
 * Exercises style items, style collections and style sheets: naming, fills and colors, applying
 * styles to report objects, and XML storage. The storage tests share one path: FillSample builds
 * two styles, a save writes them, a load reads them into another collection, and ExpectSample
 * checks the result. FillSample and ExpectSample hold the same values, so a change in one needs
 * the same change in the other. Loading targets are often given a "Stale" entry first, to show
 * that a load replaces the old content instead of adding to it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/report/kboStyleSheet.h"
#include "model/report/kboStyles.h"
#include "model/xml/kboXML.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboException.h"
#include "platform/kernel/kboStringList.h"
#include "tests/model/test_objects.h"
#include "tests/unsaveable_file.h"

namespace {
// SetName refuses a name that the collection already holds in any letter case, so callers must
// pass an unused one or expect an exception.
TkboStyleItem* AddStyle(TkboStyles& styles, const QString& name) {
  TkboStyleItem* item = styles.Add();
  item->SetName(name);
  return item;
}

// The "stale" entry goes in before GetList, so a list that was appended to instead of replaced
// would show it as an extra first name.
QStringList Names(const TkboStyles& styles) {
  TStringList list;
  list.Add("stale");
  styles.GetList(list);
  return list.ToQStringList();
}

QByteArray Saved(TkboStyles& styles) {
  TMemoryStream stream;
  styles.SaveToStream(stream);
  return stream.Data();
}

// Loads a document; the declaration is added to texts written here.
template <class T>
void Load(T& target, QByteArray text, bool declare = true) {
  // Malformed samples are passed with declare set to false: an empty text has to reach the loader
  // empty, not as a bare declaration. Output of Saved already has its declaration and gets no
  // second one.
  if (declare && !text.startsWith("<?xml")) text.prepend("<?xml version=\"1.0\"?>");
  TMemoryStream stream;
  stream.Write(text.constData(), text.size());
  // Writing leaves the position at the end of the data, so it has to go back to 0 before the load
  // reads.
  stream.SetPosition(0);
  target.LoadFromStream(stream);
}

// Two styles that differ from the defaults in every stored part.
void FillSample(TkboStyles& styles) {
  styles.SetName("Corporate");
  TkboStyleItem* title = AddStyle(styles, "Title");
  title->Font()->SetName("Serif");
  title->Font()->SetSize(16);
  title->Font()->SetStyle(TFontStyles{fsBold});
  title->Frame()->SetTyp(TkboFrameTypes{ftLeft, ftBottom});
  title->Frame()->SetWidth(2.5);
  title->SetColor(0x00FF00);
  // Title switches off only this flag and the second style switches off the other two, so each of
  // the three flags is stored once as true and once as false.
  title->ApplyFrame = false;
  // The umlaut makes the round trip depend on correct UTF-8 in both directions.
  TkboStyleItem* band = AddStyle(styles, "Bänder");
  // The type has to be set first: a new style has a brush fill, and the cast below is valid only
  // once Fill() is a gradient.
  band->SetFillType(ftGradient);
  static_cast<TkboGradientFill*>(band->Fill())->SetStartColor(0x0000FF);
  band->ApplyFont = false;
  band->ApplyFill = false;
}

void ExpectSample(const TkboStyles& styles) {
  EXPECT_EQ(styles.Name(), "Corporate");
  // A fatal assertion in a void helper leaves only the helper. Here it keeps GetItem(0) and
  // GetItem(1) from being reached when items are missing, while the calling test runs on.
  ASSERT_EQ(Names(styles), QStringList({"Title", "Bänder"}));
  const TkboStyleItem* title = styles.GetItem(0);
  EXPECT_EQ(title->Font()->Name(), "Serif");
  EXPECT_EQ(title->Font()->Size(), 16);
  EXPECT_EQ(title->Font()->Style(), TFontStyles{fsBold});
  EXPECT_EQ(title->Frame()->Typ(), (TkboFrameTypes{ftLeft, ftBottom}));
  EXPECT_EQ(title->Frame()->Width(), 2.5);
  EXPECT_EQ(title->GetFillType(), ftBrush);
  EXPECT_EQ(title->GetColor(), TColor(0x00FF00));
  EXPECT_TRUE(title->ApplyFont && title->ApplyFill);
  EXPECT_FALSE(title->ApplyFrame);
  const TkboStyleItem* band = styles.GetItem(1);
  // Has to be fatal, because the static_cast below is valid only for a gradient fill.
  ASSERT_EQ(band->GetFillType(), ftGradient);
  EXPECT_EQ(static_cast<TkboGradientFill*>(band->Fill())->StartColor(), TColor(0x0000FF));
  EXPECT_FALSE(band->ApplyFont || band->ApplyFill);
  EXPECT_TRUE(band->ApplyFrame);
  // FillSample sets no font on this style, so the defaults of a new item, Arial 10, must come back
  // even though ApplyFont is false.
  EXPECT_EQ(band->Font()->Name(), "Arial");
  EXPECT_EQ(band->Font()->Size(), 10);
}

// GoogleTest builds a new fixture for each test, so each one gets its own directory, which
// QTemporaryDir removes when the fixture is destroyed.
class StyleFiles : public ::testing::Test {
 protected:
  QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  static QByteArray Read(const QString& path) {
    QFile f(path);
    // A file that can't be opened reads as empty, so a comparison with the expected content fails
    // instead of the helper.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QTemporaryDir dir;
};
}  // namespace

// Add leaves the name empty, and several unnamed items can stand in one collection. The font
// defaults checked here are also what ExpectSample expects of the style that sets no font.
TEST(StyleItem, DefaultsOfANewStyle) {
  TkboStyles styles(nullptr);
  TkboStyleItem* item = styles.Add();
  EXPECT_TRUE(item->Name().isEmpty());
  EXPECT_EQ(item->Font()->Name(), "Arial");
  EXPECT_EQ(item->Font()->Size(), 10);
  EXPECT_EQ(item->Font()->PixelsPerInch(), 96);
  EXPECT_EQ(item->GetFillType(), ftBrush);
  EXPECT_EQ(item->GetColor(), clNone);
  EXPECT_TRUE(item->ApplyFont && item->ApplyFill && item->ApplyFrame);
  // Until it has a name, the item answers its own inherited name.
  EXPECT_EQ(item->InheritedName(), "TkboStyleItem1");
  item->SetName("Body");
  EXPECT_EQ(item->InheritedName(), "Body");
}

// With Style1 and STYLE3 taken, the first free number is 2. The next search finds 1, 2 and 3 in
// use, the last in capitals, and ends at 4.
TEST(StyleItem, UniqueNamesTakeTheFirstFreeNumber) {
  TkboStyles styles(nullptr);
  AddStyle(styles, "Style1");
  AddStyle(styles, "STYLE3");
  TkboStyleItem* item = styles.Add();
  item->CreateUniqueName();
  EXPECT_EQ(item->Name(), "Style2");
  TkboStyleItem* next = styles.Add();
  next->CreateUniqueName();
  EXPECT_EQ(next->Name(), "Style4");
}

// The cases build on each other: the second turns "Heading" into "HEADING", the third is refused
// against that new spelling, and the last leaves the second item as "Body" for the Find after the
// loop. Reordering them changes what is tested.
TEST(StyleItem, NamesAreUniqueInAnyLetterCase) {
  TkboStyles styles(nullptr);
  TkboStyleItem* first = AddStyle(styles, "Heading");
  TkboStyleItem* second = AddStyle(styles, "Ärger");
  struct Case {
    TkboStyleItem* Item;
    const char* NewName;
    const char* Expected;  // the name after the rename; null: refused
  };
  const Case cases[] = {
      {first, "Heading", "Heading"},  // its own name
      {first, "HEADING", "HEADING"},  // its own name in other letters
      {second, "heading", nullptr},  {first, "ärger", nullptr}, {second, "Body", "Body"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.NewName);
    const QString before = c.Item->Name();
    if (c.Expected) {
      c.Item->SetName(QString::fromUtf8(c.NewName));
      EXPECT_EQ(c.Item->Name(), QString::fromUtf8(c.Expected));
    } else {
      try {
        c.Item->SetName(QString::fromUtf8(c.NewName));
        ADD_FAILURE() << "no exception";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Duplicate name");
      }
      // A refused rename must leave the old name in place.
      EXPECT_EQ(c.Item->Name(), before);
    }
  }
  EXPECT_EQ(styles.Find("body"), second);
  EXPECT_EQ(styles.Find("Nobody"), nullptr);
}

TEST(StyleItem, AssignCopiesEverythingAndTheNameUnchecked) {
  TkboStyles styles(nullptr);
  FillSample(styles);
  // Set by hand because FillSample leaves this flag alone, and Assign has to carry it over too.
  styles.GetItem(1)->IsInherited = true;
  TkboStyleItem* copy = styles.Add();
  copy->Assign(styles.GetItem(1));  // a duplicate name through Assign
  EXPECT_EQ(copy->Name(), "Bänder");
  EXPECT_TRUE(copy->IsInherited);
  EXPECT_EQ(copy->GetFillType(), ftGradient);
  // The copy has a fill object of its own, not a pointer to the one in the source.
  EXPECT_NE(copy->Fill(), styles.GetItem(1)->Fill());
  EXPECT_FALSE(copy->ApplyFont);
  // Assigning over a gradient item shows that the fill kind is replaced as well, not just the
  // values within it.
  copy->Assign(styles.GetItem(0));
  EXPECT_EQ(copy->GetFillType(), ftBrush);
  EXPECT_EQ(copy->GetColor(), TColor(0x00FF00));
  EXPECT_EQ(copy->Font()->Name(), "Serif");
  EXPECT_EQ(copy->Frame()->Width(), 2.5);
  EXPECT_FALSE(copy->ApplyFrame);
}

// An item's color is read from its current fill: the back color of a brush, the gradient's own
// GetColor, and clNone for glass. Changing the fill type therefore changes what GetColor returns.
TEST(StyleItem, ColorFollowsTheFill) {
  TkboStyles styles(nullptr);
  TkboStyleItem* item = styles.Add();
  item->SetColor(0x123456);
  EXPECT_EQ(static_cast<TkboBrushFill*>(item->Fill())->BackColor(), TColor(0x123456));
  EXPECT_EQ(item->GetColor(), TColor(0x123456));

  item->SetFillType(ftGradient);
  auto* gradient = static_cast<TkboGradientFill*>(item->Fill());
  EXPECT_EQ(item->GetColor(), gradient->GetColor());
  item->SetColor(0x00FF00);  // reaches brush fills only
  EXPECT_EQ(gradient->StartColor(), clWhite);

  item->SetFillType(ftGlass);
  EXPECT_EQ(item->GetColor(), clNone);

  TkboBrushFill brush;
  brush.SetBackColor(0x000080);
  // The brush is a local that is destroyed before the collection, so the item has to copy from it
  // and not keep the pointer.
  item->SetFill(&brush);  // takes the kind and the values
  EXPECT_EQ(item->GetFillType(), ftBrush);
  EXPECT_EQ(item->GetColor(), TColor(0x000080));
}

// Objects refer to a style by name. SetStyle applies the style at once, but later edits to the
// style reach the object only through Apply: the size goes from 20 to 24 here only after that
// call.
TEST(Styles, ApplyReappliesStylesAndForgetsLostOnes) {
  auto* report = kbo::Create<TkboReport>(nullptr);
  auto* page = kbo::Create<TkboPage>(report);
  auto* kept = kbo::Create<TTestMemo>(page);
  auto* lost = kbo::Create<TTestMemo>(page);
  auto* plain = kbo::Create<TTestMemo>(page);
  TkboStyles* styles = report->Styles();
  TkboStyleItem* title = AddStyle(*styles, "Title");
  AddStyle(*styles, "Gone");
  title->Font()->SetSize(20);
  title->SetFillType(ftGradient);
  title->Frame()->SetWidth(3);

  kept->SetStyle("TITLE");  // the writer applies the style: font, fill and frame
  EXPECT_EQ(kept->Font()->Size(), 20);
  EXPECT_EQ(kept->GetFillType(), ftGradient);
  EXPECT_EQ(kept->Frame()->Width(), 3);
  lost->SetStyle("Gone");
  plain->SetStyle("Unknown");  // an unknown name applies nothing
  EXPECT_EQ(plain->Style(), "Unknown");
  EXPECT_EQ(plain->Font()->Size(), 10);

  // Index 1 is "Gone", the style added after "Title".
  styles->Delete(1);
  title->Font()->SetSize(24);
  styles->Apply();
  // The object keeps the spelling it was given; the match with "Title" ignores case.
  EXPECT_EQ(kept->Style(), "TITLE");
  EXPECT_EQ(kept->Font()->Size(), 24);
  EXPECT_TRUE(lost->Style().isEmpty());
  // SetStyle had kept the unknown name; Apply clears it, just as it clears the name of a deleted
  // style.
  EXPECT_TRUE(plain->Style().isEmpty());

  title->ApplyFont = false;  // the style keeps its hands off the font, fill and frame
  title->ApplyFill = false;
  title->ApplyFrame = false;
  title->Font()->SetSize(30);
  title->SetFillType(ftBrush);
  title->Frame()->SetWidth(5);
  // With all three flags off, the object keeps 24, the gradient and 3 instead of taking 30, the
  // brush and 5.
  styles->Apply();
  EXPECT_EQ(kept->Font()->Size(), 24);
  EXPECT_EQ(kept->GetFillType(), ftGradient);
  EXPECT_EQ(kept->Frame()->Width(), 3);
  TObject::Free(report);
}

TEST(Styles, ReportStylesAreCopiedAndApplied) {
  auto* report = kbo::Create<TkboReport>(nullptr);
  auto* memo = kbo::Create<TTestMemo>(kbo::Create<TkboPage>(report));
  AddStyle(*report->Styles(), "Old");
  memo->SetStyle("Old");
  TkboStyles other(nullptr);
  AddStyle(other, "New")->Font()->SetSize(14);
  // SetStyles replaces the report's styles and applies them in the same call. The memo loses its
  // style name because "Old" is no longer among them.
  report->SetStyles(&other);
  EXPECT_EQ(Names(*report->Styles()), QStringList({"New"}));
  EXPECT_TRUE(memo->Style().isEmpty());
  memo->SetStyle("new");
  EXPECT_EQ(memo->Font()->Size(), 14);
  // A null source empties the report's collection.
  report->SetStyles(nullptr);
  EXPECT_EQ(report->Styles()->Count(), 0);
  TObject::Free(report);
}

TEST(Styles, RoundTripKeepsEveryStoredPartAndNeverWritesColor) {
  TkboStyles styles(nullptr);
  FillSample(styles);
  const QByteArray text = Saved(styles);
  // Pins the exact start of the file: the declaration, CRLF line ends and two spaces of
  // indentation.
  EXPECT_TRUE(text.startsWith(
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<style Name=\"Corporate\">\r\n  <item "));
  // The leading space limits the check to an attribute named exactly Color. The color is kept in
  // the fill, and ExpectSample proves that it comes back without such an attribute.
  EXPECT_FALSE(text.contains(" Color=")) << text.constData();
  TkboStyles loaded(nullptr);
  AddStyle(loaded, "Stale");
  Load(loaded, text);
  ExpectSample(loaded);
}

// The note element has a Name too, so it would show up as "X" between A and B if it were taken for
// an item.
TEST(Styles, ElementNamesIgnoreCaseAndOthersAreSkipped) {
  TkboStyles styles(nullptr);
  Load(styles, "<STYLE Name=\"S\"><Item Name=\"A\"/><note Name=\"X\"/><ITEM Name=\"B\"/></STYLE>");
  EXPECT_EQ(styles.Name(), "S");
  EXPECT_EQ(Names(styles), QStringList({"A", "B"}));
}

// "a" collides with "A" because names ignore case. The item keeps its place with an empty name, so
// the positions of later items don't shift.
TEST(Styles, ADuplicateNameInAFileIsSkippedNotFatal) {
  TkboStyles styles(nullptr);
  Load(styles, "<style><item Name=\"A\"/><item Name=\"a\" ApplyFont=\"False\"/><item Name=\"B\"/></style>");
  ASSERT_EQ(Names(styles), QStringList({"A", "", "B"}));
  EXPECT_FALSE(styles.GetItem(1)->ApplyFont);  // the rest of the item still loads
}

TEST(Styles, AnotherRootEmptiesAMalformedFileKeeps) {
  TkboStyles styles(nullptr);
  FillSample(styles);
  // Cut off inside a tag, no markup, and no content. Each pass checks the same sample again, so
  // the collection must survive all three failures.
  for (const char* text : {"<style Name=\"X\"><item Name=\"A\"", "not xml at all", ""}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(Load(styles, text, false), TkboInvalidXMLException);
    ExpectSample(styles);
  }
  // Well-formed XML with another root is no error: it leaves the collection empty, and the style
  // nested inside is not picked up.
  Load(styles, "<stylesheet><style Name=\"X\"/></stylesheet>");
  EXPECT_EQ(styles.Count(), 0);
}

TEST_F(StyleFiles, CollectionFileRoundTripAndAFailedSaveKeepsTheOldFile) {
  TkboStyles styles(nullptr);
  FillSample(styles);
  const QString path = Path("styles.xml");
  styles.SaveToFile(path);
  TkboStyles loaded(nullptr);
  loaded.LoadFromFile(path);
  ExpectSample(loaded);

  const QString blocked = kbotest::UnsaveableFile(dir.path(), "old");
  // The save has to fail without touching the content already on disk.
  EXPECT_ANY_THROW(styles.SaveToFile(blocked));
  EXPECT_EQ(Read(blocked), "old");
  // A missing file throws as well, and the styles loaded earlier stay as they were.
  EXPECT_ANY_THROW(loaded.LoadFromFile(Path("none.xml")));
  ExpectSample(loaded);
}

TEST_F(StyleFiles, SheetRoundTripReadableByAnyXmlReader) {
  TkboStyleSheet sheet;
  FillSample(*sheet.Add());
  // A collection without items must still be written and come back as the second entry, with a
  // count of 0.
  sheet.Add()->SetName("Empty");
  const QString path = Path("sheet.kbq");
  sheet.SaveToFile(path);

  // Another reader sees the same structure.
  const QByteArray text = Read(path);
  // Qt's reader shares no code with the project's own XML classes, so an error made alike in
  // writing and loading can't hide here.
  QXmlStreamReader xml(text);
  QStringList elements;
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement)
      elements << xml.name().toString() + "/" + xml.attributes().value("Name").toString();
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  // Each entry is the element name, a slash and the Name attribute; the root has no Name, so
  // nothing follows its slash.
  EXPECT_EQ(elements,
            QStringList({"stylesheet/", "style/Corporate", "item/Title", "item/Bänder", "style/Empty"}));

  TkboStyleSheet loaded;
  loaded.Add()->SetName("Stale");
  loaded.LoadFromFile(path);
  ASSERT_EQ(loaded.Count(), 2);
  ExpectSample(*loaded.GetItems(0));
  EXPECT_EQ(loaded.GetItems(1)->Count(), 0);
  // Collections held by a sheet belong to no report.
  EXPECT_EQ(loaded.GetItems(0)->Report(), nullptr);
}

TEST_F(StyleFiles, SheetFindsDeletesAndKeepsItselfOnBadInput) {
  TkboStyleSheet sheet;
  sheet.Add()->SetName("One");
  sheet.Add()->SetName("Zwei");
  EXPECT_EQ(sheet.IndexOf("zwei"), 1);
  EXPECT_EQ(sheet.Find("ONE"), sheet.GetItems(0));
  EXPECT_EQ(sheet.IndexOf("Three"), -1);
  EXPECT_EQ(sheet.Find("Three"), nullptr);
  TStringList list;
  list.Add("stale");
  sheet.GetList(list);
  EXPECT_EQ(list.ToQStringList(), QStringList({"One", "Zwei"}));

  // The cut-off document must throw before the sheet's two collections are replaced.
  EXPECT_THROW(Load(sheet, "<stylesheet><style Name=\"X\"", false), TkboInvalidXMLException);
  EXPECT_EQ(sheet.Count(), 2);
  const QString blocked = kbotest::UnsaveableFile(dir.path(), "old");
  EXPECT_ANY_THROW(sheet.SaveToFile(blocked));
  EXPECT_EQ(Read(blocked), "old");

  sheet.Delete(0);
  // Deleting the first entry moves "Zwei" from index 1 to 0.
  EXPECT_EQ(sheet.IndexOf("Zwei"), 0);
  Load(sheet, "<StyleSheet><STYLE Name=\"A\"/><other/><Style Name=\"B\"/></StyleSheet>");
  list.Clear();
  sheet.GetList(list);
  EXPECT_EQ(list.ToQStringList(), QStringList({"A", "B"}));
  // The root of a single collection is the wrong root for a sheet, so the load empties it without
  // an exception.
  Load(sheet, "<style Name=\"X\"/>");
  EXPECT_EQ(sheet.Count(), 0);
}
