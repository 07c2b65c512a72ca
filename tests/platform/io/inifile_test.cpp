// The settings file: what it reads, what it writes and how it saves.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/io/kboIniFile.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboStringList.h"

namespace {

QByteArray ReadAll(const QString& name) {
  QFile file(name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& name, const QByteArray& bytes) {
  QFile file(name);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

class IniFile : public ::testing::Test {
 protected:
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
  struct Case {
    const char* Key;
    int Int;
  } ints[] = {{"Dec", 42}, {"Hex", 31}, {"Bad", -1}, {"Empty", -1}, {"Missing", -1}};
  for (const Case& c : ints) EXPECT_EQ(ini.ReadInteger("Numbers", c.Key, -1), c.Int) << c.Key;
  EXPECT_TRUE(ini.ReadBool("Flags", "On", false));
  EXPECT_FALSE(ini.ReadBool("Flags", "Off", true));
  EXPECT_TRUE(ini.ReadBool("Flags", "Text", true));  // not a number: the default
  EXPECT_FALSE(ini.ReadBool("Flags", "Text", false));
  TStringList keys;
  ini.ReadSection("numbers", keys);
  QStringList names;
  for (int i = 0; i < keys.Count(); ++i) names << keys[i];
  EXPECT_EQ(names, QStringList({"Dec", "Hex", "Bad", "Empty"}));
  // A write keeps the lines it doesn't understand.
  ini.WriteString("Flags", "On", "1");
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
  ini.EraseSection("Missing");
  EXPECT_EQ(ReadAll(name), "[A]\ny=2\n");
}

TEST_F(IniFile, AFailedSaveKeepsTheOldFile) {
  const QString name = Name("kept.ini");
  WriteAll(name, "[A]\nx=1\n");
  // The temporary file can't be made: a folder stands in its place.
  ASSERT_TRUE(QDir().mkpath(name + ".tmp/blocker"));
  TIniFile ini(name);
  EXPECT_THROW(ini.WriteString("A", "x", "2"), EStreamError);
  EXPECT_EQ(ReadAll(name), "[A]\nx=1\n");
}

}  // namespace
