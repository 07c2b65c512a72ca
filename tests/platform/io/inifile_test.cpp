// The settings file: what it reads, what it writes and how it saves.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/io/kboIniFile.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboStringList.h"
#include "platform/values/kboSysUtils.h"
#include "tests/named_pipe.h"
#include "tests/unsaveable_file.h"

namespace {

// These tests drive TIniFile and TMemIniFile against real files in a temporary folder, comparing
// both the exact bytes on disk and the values read back. A TIniFile saves as soon as a change is
// made, so several tests read the file while the object still lives, whereas a TMemIniFile touches
// it only at UpdateFile. Lookups ignore case, and a value that can't be converted yields the
// caller's default. ReadAll returns empty bytes both for a file it can't open and for an empty
// one, so comparisons with non-empty text also prove the file exists.
QByteArray ReadAll(const QString& name) {
  QFile file(name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT_TRUE returns from this helper only, so the calling test carries on. The bytes
// are flushed when the QFile goes out of scope, before the caller opens the same name.
void WriteAll(const QString& name, const QByteArray& bytes) {
  QFile file(name);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

class IniFile : public ::testing::Test {
 protected:
  // Each test gets its own fixture and so its own folder, which is removed with its files when the
  // test ends.
  QTemporaryDir dir;
  QString Name(const char* file) const { return dir.filePath(QString::fromLatin1(file)); }
};

TEST_F(IniFile, WritesSectionsAndKeysAsTheRuntimeDoes) {
  const QString name = Name("sub/folder/kb5.ini");  // missing folders are made
  {
    TIniFile ini(name);
    ini.WriteString("Preview", "Zoom", " 100 ");
    ini.WriteInteger("Form", "Left", -20);
    ini.WriteBool("Preview", "Thumbnails", true);
    ini.WriteBool("Form", "Maximized", false);
    // This replaces the value in place: the line keeps its position and the spelling first used,
    // giving Zoom=150 under [Preview].
    ini.WriteString("preview", "ZOOM", "150");  // same section and key, another case
  }
  EXPECT_EQ(ReadAll(name), "[Preview]\nZoom=150\nThumbnails=1\n\n[Form]\nLeft=-20\nMaximized=0\n");
  TIniFile again(name);
  EXPECT_EQ(again.ReadString("PREVIEW", "zoom", "x"), "150");
  EXPECT_EQ(again.ReadInteger("Form", "Left", 0), -20);
  EXPECT_TRUE(again.ReadBool("Preview", "Thumbnails", false));
  EXPECT_FALSE(again.ReadBool("Form", "Maximized", true));
  EXPECT_EQ(again.ReadString("Form", "Missing", "default"), "default");
  EXPECT_EQ(again.ReadString("Missing", "Left", "default"), "default");
}

TEST_F(IniFile, ReadsWhatOthersWrote) {
  const QString name = Name("other.ini");
  WriteAll(
      name,
      "; settings\r\nstray line\r\n[Numbers]\r\n  Dec = 42 \r\nHex=$1F\r\nBad=12x\r\nEmpty=\r\nnoequals\r\n"
      "[Flags]\r\nOn=7\r\nOff=0\r\nText=True\r\n");
  TIniFile ini(name);
  // Int is the expected result when the default is -1. Spaces around the key and value are
  // dropped, $1F is hexadecimal (16 + 15 = 31), and 12x is refused as a whole rather than read as
  // 12.
  struct Case {
    const char* Key;
    int Int;
  } ints[] = {{"Dec", 42}, {"Hex", 31}, {"Bad", -1}, {"Empty", -1}, {"Missing", -1}};
  for (const Case& c : ints) EXPECT_EQ(ini.ReadInteger("Numbers", c.Key, -1), c.Int) << c.Key;
  EXPECT_TRUE(ini.ReadBool("Flags", "On", false));
  EXPECT_FALSE(ini.ReadBool("Flags", "Off", true));
  // Asking with both defaults shows that the text True itself decides nothing.
  EXPECT_TRUE(ini.ReadBool("Flags", "Text", true));  // not a number: the default
  EXPECT_FALSE(ini.ReadBool("Flags", "Text", false));
  TStringList keys;
  ini.ReadSection("numbers", keys);
  QStringList names;
  for (int i = 0; i < keys.Count(); ++i) names << keys[i];
  // Keys come in file order, and a line without an equals sign is not one of them.
  EXPECT_EQ(names, QStringList({"Dec", "Hex", "Bad", "Empty"}));
  // A write keeps the lines it doesn't understand.
  ini.WriteString("Flags", "On", "1");
  // Saving rewrites the whole text: CRLF becomes LF, outer spaces go and a blank line separates
  // sections. The spaces inside "Dec = 42" stay because that line was not written to.
  EXPECT_EQ(ReadAll(name),
            "; settings\nstray line\n\n[Numbers]\nDec = 42\nHex=$1F\nBad=12x\nEmpty=\nnoequals\n\n"
            "[Flags]\nOn=1\nOff=0\nText=True\n");
}

TEST_F(IniFile, ErasesSectionsAndKeys) {
  const QString name = Name("erase.ini");
  TIniFile ini(name);
  ini.WriteString("A", "x", "1");
  ini.WriteString("A", "y", "2");
  ini.WriteString("B", "z", "3");
  ini.DeleteKey("A", "X");
  EXPECT_FALSE(ini.ValueExists("A", "x"));
  EXPECT_TRUE(ini.ValueExists("a", "Y"));
  ini.EraseSection("b");
  EXPECT_FALSE(ini.SectionExists("B"));
  EXPECT_TRUE(ini.SectionExists("A"));
  // Erasing a section that isn't there is harmless and leaves the rest as it was.
  ini.EraseSection("Missing");
  EXPECT_EQ(ReadAll(name), "[A]\ny=2\n");
}

TEST_F(IniFile, AFailedSaveKeepsTheOldFile) {
  const QString name = kbotest::UnsaveableFile(dir.path(), "[A]\nx=1\n");
  ASSERT_FALSE(name.isEmpty());
  TIniFile ini(name);
  // The save happens within WriteString, so its failure reaches the caller of the write.
  EXPECT_THROW(ini.WriteString("A", "x", "2"), EStreamError);
  EXPECT_EQ(ReadAll(name), "[A]\nx=1\n");
}

// Values read back as they were written, and none starts a line of its own.
TEST_F(IniFile, ValuesReadBackAsWritten) {
  const QString name = Name("values.ini");
  // Stored is the exact text on disk. A value is quoted when it holds a line break, has outer
  // spaces or starts with a quote; a quote only at the end needs nothing. Inside quotes,
  // backslashes are doubled, so the last one in "\"c:\\dir\\" can't escape the closing quote.
  struct Case {
    const char* Value;
    const char* Stored;  // after "Key="
  } cases[] = {
      {"plain", "plain"},
      {R"(x\n[Other]\nKey=y)", R"(x\n[Other]\nKey=y)"},  // backslashes only: as they stand
      {"x\n[Other]\nKey=y", R"("x\n[Other]\nKey=y")"},
      {"a\r\nb", R"("a\r\nb")"},
      {" padded ", R"(" padded ")"},
      {R"("quoted")", R"("\"quoted\"")"},
      {R"("c:\dir\)", R"("\"c:\\dir\\")"},
      {R"(ends")", R"(ends")"},
      {"", ""},
  };
  for (const Case& c : cases) {
    TIniFile ini(name);
    ini.EraseSection("S");
    ini.WriteString("S", "Key", QString::fromUtf8(c.Value));
    EXPECT_EQ(ReadAll(name), QByteArray("[S]\nKey=") + c.Stored + "\n") << c.Value;
    // A new object has to parse the file again, so this checks the stored form and not what ini
    // holds in memory.
    EXPECT_EQ(TIniFile(name).ReadString("S", "Key", "default"), QString::fromUtf8(c.Value)) << c.Value;
    EXPECT_FALSE(TIniFile(name).SectionExists("Other")) << c.Value;
  }
  // Names that would break a line are refused; the file stays.
  TIniFile ini(name);
  EXPECT_THROW(ini.WriteString("S\n[T]", "Key", "v"), EIniFileError);
  EXPECT_THROW(ini.WriteString("S", "Key\rX", "v"), EIniFileError);
  // The last case of the loop wrote an empty value, which is what must remain after both refusals.
  EXPECT_EQ(ReadAll(name), "[S]\nKey=\n");
}

// Values others wrote in quotes read without them; a lone quote stays.
TEST_F(IniFile, ReadsQuotedValues) {
  const QString name = Name("quoted.ini");
  WriteAll(name, "[S]\nA=\"two words\"\nB=\"\nC=\"x\\ty\"\nD=\"\"\n");
  TIniFile ini(name);
  EXPECT_EQ(ini.ReadString("S", "A", ""), "two words");
  // One quote can't be both the opening and the closing one, so it is taken as the value.
  EXPECT_EQ(ini.ReadString("S", "B", ""), "\"");
  EXPECT_EQ(ini.ReadString("S", "C", ""), "x\\ty");  // an unknown escape stands for itself
  // A pair of quotes around nothing is a present, empty value, so the default is not used.
  EXPECT_EQ(ini.ReadString("S", "D", "default"), "");
}

TEST_F(IniFile, TypedValues) {
  const QString name = Name("typed.ini");
  const TDateTime date = EncodeDate(2024, 2, 29);
  const TDateTime time = EncodeTime(13, 45, 30, 0);
  {
    TIniFile ini(name);
    ini.WriteFloat("Numbers.Float", "Pi", 3.25);
    ini.WriteDate("Dates", "D", date);
    ini.WriteTime("Dates", "T", time);
    ini.WriteDateTime("Dates", "DT", date + time);
    // The length is given because the first byte is zero and would otherwise end the string at
    // once.
    ini.WriteBinary("Bin", "B", QByteArray("\x00\xff\x10", 3));
  }
  // The expected dates and times come from the same conversion functions, so the check doesn't
  // depend on the format they use.
  EXPECT_EQ(ReadAll(name), "[Numbers.Float]\nPi=3.25\n\n[Dates]\nD=" + DateToStr(date).toUtf8() +
                               "\nT=" + TimeToStr(time).toUtf8() +
                               "\nDT=" + DateTimeToStr(date + time).toUtf8() + "\n\n[Bin]\nB=00FF10\n");
  TIniFile ini(name);
  EXPECT_EQ(ini.ReadFloat("numbers.float", "pi", 0), 3.25);
  EXPECT_EQ(ini.ReadDate("Dates", "D", 0), date);
  // Times are compared with a small tolerance for rounding on the way through text; the date alone
  // must match exactly.
  EXPECT_DOUBLE_EQ(ini.ReadTime("Dates", "T", 0), time);
  EXPECT_DOUBLE_EQ(ini.ReadDateTime("Dates", "DT", 0), date + time);
  EXPECT_EQ(ini.ReadBinary("Bin", "B"), QByteArray("\x00\xff\x10", 3));
  // What is not of the kind read gives the default, or no bytes.
  ini.WriteString("Bad", "X", "1x");
  EXPECT_EQ(ini.ReadFloat("Bad", "X", -1), -1);
  EXPECT_EQ(ini.ReadDate("Bad", "X", 7), 7);
  EXPECT_EQ(ini.ReadTime("Bad", "Missing", 8), 8);
  EXPECT_EQ(ini.ReadBinary("Bad", "X"), QByteArray());
  ini.WriteString("Bad", "Odd", "ABC");
  // Three hex digits don't make whole bytes, so the result is empty rather than the single byte
  // AB.
  EXPECT_EQ(ini.ReadBinary("Bad", "Odd"), QByteArray());
}

// A TMemIniFile writes nothing until UpdateFile; its text is the file's.
TEST_F(IniFile, MemoryIniFile) {
  const QString name = Name("mem.ini");
  WriteAll(name, "; top\n[A]\nx=1\n[B.C]\ny=2\nz=3\n");
  TMemIniFile ini(name);
  ini.WriteString("A", "x", "changed");
  ini.DeleteKey("B.C", "y");
  EXPECT_EQ(ReadAll(name), "; top\n[A]\nx=1\n[B.C]\ny=2\nz=3\n");
  TStringList lines;
  ini.GetStrings(lines);
  EXPECT_EQ(lines.Text(), "; top\n\n[A]\nx=changed\n\n[B.C]\nz=3\n");
  // The list still holds the full text from GetStrings; each of these reads replaces its contents
  // instead of adding to them.
  ini.ReadSections(lines);
  EXPECT_EQ(lines.Text(), "A\nB.C\n");
  ini.ReadSectionValues("b.c", lines);
  EXPECT_EQ(lines.Text(), "z=3\n");
  lines.SetText("[N]\nk=v\n");
  // SetStrings drops all earlier sections, in memory only, until UpdateFile below.
  ini.SetStrings(lines);
  EXPECT_FALSE(ini.SectionExists("A"));
  EXPECT_EQ(ini.ReadString("n", "K", ""), "v");
  ini.UpdateFile();
  EXPECT_EQ(ReadAll(name), "[N]\nk=v\n");
  ini.Clear();
  EXPECT_EQ(ini.Text(), "");
}

// Changes inside an update count as one: a TIniFile saves once.
TEST_F(IniFile, AnUpdateIsOneChange) {
  class Counting : public TMemIniFile {
   public:
    int Changes = 0;

   protected:
    // Counts the calls of the change hook, so the test can watch grouping without any file.
    void Changed() override { ++Changes; }
  } ini;
  ini.WriteString("A", "x", "1");
  EXPECT_EQ(ini.Changes, 1);
  ini.BeginUpdate();
  ini.BeginUpdate();
  ini.WriteString("A", "y", "2");
  ini.EraseSection("A");
  // Updates nest: this closes only the inner one, so the write and the erase are still held back.
  // The outer EndUpdate then reports them as a single change, taking the count from 1 to 2.
  ini.EndUpdate();
  EXPECT_EQ(ini.Changes, 1);
  ini.EndUpdate();
  EXPECT_EQ(ini.Changes, 2);
  // An update without a change is none.
  ini.BeginUpdate();
  ini.EndUpdate();
  EXPECT_EQ(ini.Changes, 2);
}

}  // namespace

// A settings file that is no regular file (a named pipe, a folder) reads as
// one not there yet, at once: opening it never waits.
TEST_F(IniFile, APipeOrAFolderReadsAsNoFileWithoutWaiting) {
  TNamedPipe pipe(Name("pipe.ini"));
  ASSERT_TRUE(pipe.Made());
  for (const QString& path : {Name("pipe.ini"), dir.path()}) {
    SCOPED_TRACE(path.toStdString());
    TMemIniFile ini;
    // Old content is put in first, so the empty text below proves that Open discards it even when
    // there is nothing to read.
    ini.WriteString(QStringLiteral("Old"), QStringLiteral("Key"), QStringLiteral("1"));
    EXPECT_FALSE(pipe.Waits([&] { ini.Open(path); }));
    EXPECT_EQ(ini.Text(), QString());
    // The name is taken on although nothing could be read from it.
    EXPECT_EQ(ini.FileName(), path);
  }
}
