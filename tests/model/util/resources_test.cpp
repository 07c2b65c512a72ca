// The resource manager: lookups, language files, script message texts and the
// image strips.
#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

#include "model/kboModelInit.h"
#include "model/util/kboImageUtils.h"
#include "model/util/kboRes.h"
#include "platform/graphics/kboImageList.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboException.h"
#include "script/core/zq_iconst.h"
#include "tests/test_files.h"

namespace {

// Wraps entries in an XML declaration and a root element. Tests of the root itself pass their own;
// otherwise the code page is 1252.
QByteArray Document(const QByteArray& entries, const QByteArray& root = "<Resources CodePage=\"1252\">") {
  return "<?xml version=\"1.1\" encoding=\"utf-8\"?>" + root + entries + "</Resources>";
}

TEST(Resources, BuiltInLookups) {
  const struct {
    const char* key;
    const char* text;
  } cases[] = {
      {"clCancel", "Cancel"},
      {"CLCANCEL", "Cancel"},
      {"mbError", "Error"},
      {"2", "Cancel"},
      {"207", "Other"},
      {"poDirect", "Direct (1-9)"},
      {"noSuchKey", "noSuchKey"},
      {"!bang", "bang"},
      {"", ""},
      {"SStringError", "Strings do not have properties or methods"},
      {"ReportTitle", "ReportTitle"},
      {"propAllowSplit", "Determines if the band may split its contents across pages"},
  };
  // Keys match in any case, and numbers are looked up as text keys. An unknown key answers itself,
  // less a leading exclamation mark: "!bang" gives "bang".
  for (const auto& c : cases) EXPECT_EQ(kboResources().Get(c.key), QString::fromUtf8(c.text)) << c.key;
  EXPECT_EQ(kboGet(207), "Other");
  EXPECT_EQ(kboGet(98765), "98765");
}

TEST(Resources, AddKeepsTextIndexAndLastTextWins) {
  // A separate instance starts with an empty table, so the counts below hold and the shared texts
  // stay untouched.
  TkboResources res(QDir::tempPath());
  res.Add("b", "B1");
  res.Add("a", "A");
  res.Add("B", "B2");  // same key, other case: replaces
  EXPECT_EQ(res.Count(), 2);
  EXPECT_EQ(res.Get("b"), "B2");
  EXPECT_EQ(res.Get("A"), "A");
  // A line splits at its first equals sign, so y gets "two=2". Lines without a key or without a
  // text add nothing: the count goes from 2 to 4, for x and y.
  res.AddStrings("x=1\n=skipped\nempty=\ny=two=2");
  EXPECT_EQ(res.Get("x"), "1");
  EXPECT_EQ(res.Get("empty"), "empty");
  EXPECT_EQ(res.Get("y"), "two=2");
  EXPECT_EQ(res.Count(), 4);
}

TEST(Resources, DocumentEntriesAndCodePage) {
  TkboResources res(QDir::tempPath());
  // k2 is ignored because its element is not StrRes, and the later of the two k1 entries wins.
  res.AddXML(
      Document("<StrRes Name=\"k1\" Text=\"one &#38; &#34;two&#34;\"/><Other Name=\"k2\" Text=\"x\"/>"
               "<StrRes Name=\"k1\" Text=\"last\"/><StrRes Name=\"k3\" Text=\"&#60;three&#62;\"/>",
               "<Resources CodePage=\"1251\">"));
  EXPECT_EQ(res.CodePage(), 1251);
  EXPECT_EQ(res.Get("k1"), "last");
  EXPECT_EQ(res.Get("k2"), "k2");
  EXPECT_EQ(res.Get("k3"), "<three>");
  // Another root adds nothing and raises nothing; names are matched exactly.
  res.AddXML("<?xml version=\"1.0\"?><resources CodePage=\"1\"><StrRes Name=\"k4\" Text=\"4\"/></resources>");
  // The root is valid here, so the code page moves from 1251 to 1252 even though the lower-case
  // entry is ignored.
  res.AddXML(Document("<strres Name=\"k5\" Text=\"5\"/>"));
  EXPECT_EQ(res.Get("k4"), "k4");
  EXPECT_EQ(res.Get("k5"), "k5");
  EXPECT_EQ(res.CodePage(), 1252);
}

TEST(Resources, BadDocumentsRaiseAndKeepTheTexts) {
  // In order: no code page, a code page that is not a number, a document cut off inside an entry,
  // and plain text; the last case is explained below.
  const QByteArray bad[] = {
      Document("<StrRes Name=\"k\" Text=\"new\"/>", "<Resources>"),
      Document("<StrRes Name=\"k\" Text=\"new\"/>", "<Resources CodePage=\"12x\">"),
      "<?xml version=\"1.1\"?><Resources CodePage=\"1\"><StrRes Name=\"k\" Text=\"new\"",
      "not xml at all",
      // A bad character reference after a good entry: nothing is applied.
      Document("<StrRes Name=\"k\" Text=\"new\"/><StrRes Name=\"j\" Text=\"&#x41;\"/>",
               "<Resources CodePage=\"1\">"),
  };
  for (const QByteArray& doc : bad) {
    TkboResources res(QDir::tempPath());
    res.Add("k", "old");
    // Code page 7 differs from those in the bad documents, so a root applied before the failure
    // would show up in the check below.
    res.AddXML(Document("", "<Resources CodePage=\"7\">"));
    EXPECT_THROW(res.AddXML(doc), Exception) << doc.constData();
    EXPECT_EQ(res.Get("k"), "old");
    EXPECT_EQ(res.CodePage(), 7);
    res.Add("k2", "usable");
    EXPECT_EQ(res.Get("k2"), "usable");
  }
}

TEST(Resources, LanguageFileReplacesTextsAndScriptMessagesFollow) {
  QTemporaryDir dir;
  const QString file = dir.filePath("german.kbz");
  WriteTestFile(file, Document("<StrRes Name=\"clCancel\" Text=\"Abbrechen\"/>"
                               "<StrRes Name=\"SVarRequired\" Text=\"Variable erforderlich\"/>"));
  // The shared table, since the script messages follow this one. The checks are EXPECT, so a
  // failed one still reaches the load at the end that restores the English texts.
  TkboResources& res = kboResources();
  const QString before = res.Get("mbError");
  res.LoadFromFile(dir.filePath("missing.kbz"));  // nothing happens
  res.LoadFromFile(file);
  EXPECT_EQ(res.Get("clCancel"), "Abbrechen");
  EXPECT_EQ(res.Get("mbError"), before);
  EXPECT_EQ(zqScriptMessages().SVarRequired, "Variable erforderlich");
  // A message that the file does not name keeps its built-in text.
  EXPECT_EQ(zqScriptMessages().SStringError, "Strings do not have properties or methods");
  // Back to the built-in English for the other tests.
  res.AddXML(
      Document("<StrRes Name=\"clCancel\" Text=\"Cancel\"/>"
               "<StrRes Name=\"SVarRequired\" Text=\"Variable required\"/>"));
  EXPECT_EQ(zqScriptMessages().SVarRequired, "Variable required");
}

// The scripts' file-access texts come from the table as the engine has them
// built in, quotes and all.
TEST(Resources, ScriptFileAccessTextsFromTheTable) {
  // A default-constructed set holds the engine's own texts, against which the table's are compared
  // through member pointers.
  const TzqScriptMessages builtIn;
  for (QString TzqScriptMessages::*text :
       {&TzqScriptMessages::SFileAccessDenied, &TzqScriptMessages::SFileReadQuestion,
        &TzqScriptMessages::SFileWriteQuestion, &TzqScriptMessages::mbConfirm}) {
    EXPECT_EQ(zqScriptMessages().*text, builtIn.*text);
    // Without this, two empty texts would pass as equal.
    EXPECT_FALSE((zqScriptMessages().*text).isEmpty());
  }
  EXPECT_EQ(kboResources().Get(QStringLiteral("SFileAccessDenied")),
            QStringLiteral("Access to file \"%s\" denied"));
}

TEST(Resources, LanguagesNextToTheProgram) {
  QTemporaryDir dir;
  for (const char* name : {"GERMAN.KBZ", "french.kbz", "notes.txt"}) WriteTestFile(dir.filePath(name), "");
  // A directory with the right extension must not be listed as a language, and neither must
  // notes.txt.
  QDir(dir.path()).mkdir("dir.kbz");
  TkboResources res(dir.path());
  // The names come back sorted, without extension and with just the first letter in upper case:
  // GERMAN.KBZ becomes German.
  EXPECT_EQ(res.Languages().ToQStringList(), QStringList({"French", "German"}));
  QTemporaryDir empty;
  EXPECT_EQ(TkboResources(empty.path()).Languages().Count(), 0);
  EXPECT_EQ(res.HelpFile(), "KBUser.chm");
  EXPECT_EQ(res.CodePage(), 0);
}

// Every key that the code looks up literally is in the built-in tables.
TEST(Resources, EveryKeyUsedInTheCodeIsPresent) {
  const QString top = QDir::cleanPath(QStringLiteral(KBO_TEST_DATA "/../.."));
  // Group 1 takes the number of a kboGet call, group 2 the quoted key of a Get call, with or
  // without QStringLiteral. Keys built at run time are not matched.
  const QRegularExpression uses(
      QStringLiteral(R"(kboGet\((\d+)\)|kboResources\(\)\.Get\(\s*(?:QStringLiteral\()?"([^"]+)\")"));
  int found = 0;
  for (const char* folder : {"platform", "script", "model", "pages", "engine", "preview", "barcode",
                             "designer", "designtools", "editors", "app"}) {
    QDirIterator it(top + "/" + folder, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile f(it.next());
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      const QString source = QString::fromUtf8(f.readAll());
      for (auto m = uses.globalMatch(source); m.hasNext();) {
        const auto match = m.next();
        const QString key = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
        // The empty table gives the fallback answer for the key; if the built-in table answers the
        // same, the key is missing there. A text equal to its own key would fail too.
        TkboResources probe(QDir::tempPath());  // an unknown key answers itself
        EXPECT_NE(kboResources().Get(key), probe.Get(key))
            << key.toStdString() << " in " << it.filePath().toStdString();
        ++found;
      }
    }
  }
  // A wrong path would leave the iterators empty and the loop without a single check, so at least
  // one match is required.
  EXPECT_GT(found, 0);
}

TEST(ImageStrips, CutToTheirCountsAndSizes) {
  const struct {
    TImageList& (TkboResources::*list)();
    int count, size;
  } strips[] = {
      {&TkboResources::DesignButtonImages, 110, 16},
      {&TkboResources::ObjectButtonImages, 70, 16},
      {&TkboResources::PreviewButtonImages, 25, 16},
      {&TkboResources::WizardButtonImages, 6, 32},
  };
  TkboResources res(QDir::tempPath());
  for (const auto& s : strips) {
    // Called through a member pointer, so one loop covers the four strips.
    TImageList& list = (res.*s.list)();
    EXPECT_EQ(list.Count(), s.count);
    EXPECT_EQ((res.*s.list)().Count(), s.count);  // cut once
    // The last index proves that the strip reaches its full count with cells of the right size.
    EXPECT_EQ(list.Image(s.count - 1).size(), QSize(s.size, s.size));
  }
  EXPECT_EQ(res.DisabledButtonImages().Count(), 110);
  // The glyphs the windows use are there: the preview's print glyph is not empty.
  const QImage print = res.PreviewButtonImages().Image(2);
  bool opaque = false;
  for (int y = 0; y < 16 && !opaque; ++y)
    for (int x = 0; x < 16 && !opaque; ++x) opaque = qAlpha(print.pixel(x, y)) > 0;
  EXPECT_TRUE(opaque);
  // Appending keeps the designer list and its greyed companion in step.
  const int count = res.DesignButtonImages().Count();
  // With false the image is appended: 32 pixels wide makes two cells of 16, hence count + 2 in
  // both lists.
  res.SetDesignButtonImages(QImage(32, 16, QImage::Format_RGB32), false);
  EXPECT_EQ(res.DesignButtonImages().Count(), count + 2);
  EXPECT_EQ(res.DisabledButtonImages().Count(), count + 2);
  // With true the lists are replaced, which leaves the single cell of this 16-pixel image.
  res.SetDesignButtonImages(QImage(16, 16, QImage::Format_RGB32), true);
  EXPECT_EQ(res.DisabledButtonImages().Count(), 1);
  QToolButton button;
  res.SetGlyph(&button, 0);
  EXPECT_FALSE(button.icon().isNull());
}

TEST(ImageStrips, ColourKeyedStripAndGreying) {
  QImage strip(32, 16, QImage::Format_RGB32);
  strip.fill(qRgb(128, 128, 0));  // the background, found at each cell's bottom-left
  // x = 3 lies in the first 16-pixel cell, so the pixel is looked for in Image(0) of both lists.
  strip.setPixel(3, 3, qRgb(30, 60, 90));
  TImageList list(16, 16), disabled(16, 16);
  kboCutImageStrip(strip, 16, 16, list, &disabled);
  ASSERT_EQ(list.Count(), 2);
  // The background colour has become transparent, although the source format has no alpha.
  EXPECT_EQ(qAlpha(list.Image(0).pixel(0, 0)), 0);
  EXPECT_EQ(list.Image(0).pixel(3, 3), qRgb(30, 60, 90));
  // (30 + 60 + 90) div 3 = 60; 60 / 3 = 20; + 150.
  EXPECT_EQ(disabled.Image(0).pixel(3, 3), qRgb(170, 170, 170));
  QImage white(1, 1, QImage::Format_RGB32);
  white.fill(qRgb(255, 255, 255));
  kboGreyBitmap(white);
  EXPECT_EQ(white.pixel(0, 0), qRgb(235, 235, 235));  // 255 / 3 = 85 + 150
  QImage half(1, 1, QImage::Format_RGB32);
  half.fill(qRgb(7, 7, 7));  // 7 / 3 = 2.33 rounds to 2
  kboGreyBitmap(half);
  // 2 + 150 = 152; rounding up would give 153.
  EXPECT_EQ(qRed(half.pixel(0, 0)), 152);
}

}  // namespace

// A sibling library starting and stopping the model layer (as the engine,
// preview and barcode libraries each do) leaves it running for the others.
TEST(Resources, SurviveASiblingLayersShutDown) {
  // The nested pair must leave the shared table alive: the lookup after DoneModel still has to
  // find the text and not echo the key.
  kbo::InitModel();
  kbo::DoneModel();
  EXPECT_EQ(kboResources().Get(QStringLiteral("clCancel")), QStringLiteral("Cancel"));
}
