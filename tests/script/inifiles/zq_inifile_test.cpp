// The ini-file library of scripts: the classes with their typed members, the
// module's list and stream operations, and the files they reach only through
// the scripts' file-access policy.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/io/kboIniFile.h"
#include "platform/io/kboStreams.h"
#include "platform/ui/kboDialogs.h"
#include "script/core/zq_ilimits.h"
#include "script/files/zq_ifileaccess.h"
#include "tests/exception_message.h"
#include "tests/script/classes/zq_classes_fixture.h"
#include "tests/unsaveable_file.h"

namespace {

// Scripts whose base folder is a temporary one, writable without asking;
// the user refuses whatever is asked.
class ZqIniFiles : public ZqClassesLib {
 protected:
  void SetUp() override {
    // The base fixture goes first, since the lines below already use S.
    ZqClassesLib::SetUp();
    // A failed assertion leaves SetUp at once, before the path of a directory that wasn't created
    // is handed to the script.
    ASSERT_TRUE(Base.isValid() && Outside.isValid());
    // Relative names in the programs, such as 'lang.ini', are resolved against this folder, which
    // is how InBase finds the same files from the host's side.
    S->BaseFolder = Base.path();
    Policy.OutputFolder = Base.path();
    S->FileAccess = &Policy;
    Dialogs.DefaultAnswer = IDNO;
  }
  // The PascalScript program with %1 replaced by the quoted Name.
  QStringList With(const char* program, const QString& name) {
    // An apostrophe inside a Pascal string is written twice: the name it's.ini becomes
    // 'it''s.ini'. Without this, a temporary path with an apostrophe would end the string early.
    QString quoted = name;
    quoted.replace(u'\'', QLatin1String("''"));
    return Pascal(QString::fromUtf8(program).arg(QLatin1Char('\'') + quoted + QLatin1Char('\'')));
  }
  QString InBase(const char* file) const { return QDir(Base.path()).filePath(QLatin1String(file)); }

  // Each test gets its own fixture and so two new, empty directories, which are removed with it.
  // Tests can reuse file names such as "fresh.ini" without seeing each other's files.
  QTemporaryDir Base, Outside;
  // Keeps the messages it was asked to show, so a test can tell a refusal by the user from one
  // where nobody was asked.
  TestDialogService Dialogs;
  TzqFolderFileAccess Policy{false};
};

// Every language writes an ini file, reads it back and lists it.
TEST_F(ZqIniFiles, EachLanguageWritesReadsAndLists) {
  struct LanguageProgram {
    const char* Language;
    const char* Text;
  } programs[] = {
      {"PascalScript",
       "var I: TIniFile; L: TStringList;\n"
       "begin\n"
       "  I := TIniFile.Create('lang.ini'); L := TStringList.Create;\n"
       "  I.WriteString('Main', 'Name', 'Ann'); I.WriteInteger('Main', 'Age', 42);\n"
       "  I.WriteBool('Flags.On', 'Ok', True); I.WriteFloat('Main', 'Rate', 1.5);\n"
       "  Print(I.ReadString('MAIN', 'name', '?')); Print(I.ReadInteger('Main', 'Age', 0));\n"
       "  Print(I.ReadBool('flags.on', 'OK', False)); Print(I.ReadFloat('Main', 'Rate', 0));\n"
       "  I.ReadSections(L); Print(L.CommaText); I.ReadSection('Main', L); Print(L.CommaText);\n"
       "  Print(I.SectionExists('Flags.On')); Print(I.ValueExists('Main', 'Missing'));\n"
       "  L.Free; I.Free\n"
       "end."},
      {"C++Script",
       "TIniFile I; TStringList L;\n"
       "{\n"
       "  I = TIniFile.Create(\"lang.ini\"); L = new TStringList;\n"
       "  I.WriteString(\"Main\", \"Name\", \"Ann\"); I.WriteInteger(\"Main\", \"Age\", 42);\n"
       "  I.WriteBool(\"Flags.On\", \"Ok\", true); I.WriteFloat(\"Main\", \"Rate\", 1.5);\n"
       "  Print(I.ReadString(\"MAIN\", \"name\", \"?\")); Print(I.ReadInteger(\"Main\", \"Age\", 0));\n"
       "  Print(I.ReadBool(\"flags.on\", \"OK\", false)); Print(I.ReadFloat(\"Main\", \"Rate\", 0));\n"
       "  I.ReadSections(L); Print(L.CommaText); I.ReadSection(\"Main\", L); Print(L.CommaText);\n"
       "  Print(I.SectionExists(\"Flags.On\")); Print(I.ValueExists(\"Main\", \"Missing\"));\n"
       "  delete L; delete I;\n"
       "}"},
      {"BasicScript",
       "Dim I, L\n"
       "I = TIniFile.Create(\"lang.ini\")\nL = TStringList.Create\n"
       "I.WriteString(\"Main\", \"Name\", \"Ann\")\nI.WriteInteger(\"Main\", \"Age\", 42)\n"
       "I.WriteBool(\"Flags.On\", \"Ok\", True)\nI.WriteFloat(\"Main\", \"Rate\", 1.5)\n"
       "Print(I.ReadString(\"MAIN\", \"name\", \"?\"))\nPrint(I.ReadInteger(\"Main\", \"Age\", 0))\n"
       "Print(I.ReadBool(\"flags.on\", \"OK\", False))\nPrint(I.ReadFloat(\"Main\", \"Rate\", 0))\n"
       "I.ReadSections(L)\nPrint(L.CommaText)\nI.ReadSection(\"Main\", L)\nPrint(L.CommaText)\n"
       "Print(I.SectionExists(\"Flags.On\"))\nPrint(I.ValueExists(\"Main\", \"Missing\"))\n"
       "L.Free\nI.Free\n"},
      {"JScript",
       "var I = TIniFile.Create(\"lang.ini\"); var L = new TStringList;\n"
       "I.WriteString(\"Main\", \"Name\", \"Ann\"); I.WriteInteger(\"Main\", \"Age\", 42);\n"
       "I.WriteBool(\"Flags.On\", \"Ok\", true); I.WriteFloat(\"Main\", \"Rate\", 1.5);\n"
       "Print(I.ReadString(\"MAIN\", \"name\", \"?\")); Print(I.ReadInteger(\"Main\", \"Age\", 0));\n"
       "Print(I.ReadBool(\"flags.on\", \"OK\", false)); Print(I.ReadFloat(\"Main\", \"Rate\", 0));\n"
       "I.ReadSections(L); Print(L.CommaText); I.ReadSection(\"Main\", L); Print(L.CommaText);\n"
       "Print(I.SectionExists(\"Flags.On\")); Print(I.ValueExists(\"Main\", \"Missing\"));\n"
       "L.Free(); I.Free();\n"},
  };
  for (const LanguageProgram& p : programs) {
    // All four programs use the same file. Without the removal, a language whose writes did
    // nothing would still read back the values of the one before.
    QFile::remove(InBase("lang.ini"));
    Run(p.Language, QString::fromUtf8(p.Text));
    // Sections and keys are found without regard to case: 'MAIN' and 'name' give "Ann". The lists
    // keep the spelling and order of the first writing, and Rate is listed under Main although it
    // was written after the section Flags.On had begun.
    EXPECT_EQ(Printed(),
              (QStringList{"Ann", "42", "True", "1.5", "Main,Flags.On", "Name,Age,Rate", "True", "False"}))
        << p.Language;
    // The file is the same whatever the language: the Boolean is stored as 1, the fraction with a
    // point, and a blank line stands between sections.
    EXPECT_EQ(ReadFile(InBase("lang.ini")), "[Main]\nName=Ann\nAge=42\nRate=1.5\n\n[Flags.On]\nOk=1\n")
        << p.Language;
  }
}

// The module's own operations, on a TMemIniFile I and a string list L.
TEST_F(ZqIniFiles, StringListsInSections) {
  // Each body runs in a program that creates I, L and T anew. In the second case, writing 'x'
  // uncleared over four lines replaces Items0 and Count in place, so Items3 still reads "d". In
  // the third, Count=2 with only Items0 present adds "p" and an empty line to "old", which makes
  // 3. In the fifth, the key a stands twice: ReadSectionValuesEx gives its first value both times,
  // "1,2,1", while ReadSectionValues gives the lines as they stand. In the last, a section whose
  // only key was deleted still exists.
  ExpectPrinted(
      "var I: TMemIniFile; L, T: TStringList; begin I := TMemIniFile.Create(''); L := TStringList.Create;"
      " T := TStringList.Create; %1 T.Free; L.Free; I.Free end.",
      {
          {"L.CommaText := 'a,b,c'; I.WriteTStrings('S', L); I.GetStrings(T); Print(T.CommaText);",
           {"[S],Items0=a,Items1=b,Items2=c,Count=3"}},
          // Not cleared: the keys of an earlier, longer list stay.
          {"L.CommaText := 'a,b,c,d'; I.WriteTStrings('S', L); L.CommaText := 'x';"
           " I.WriteTStrings('S', L, False); I.ReadSection('S', T); Print(T.CommaText);"
           " Print(I.ReadString('S', 'Items3', '?'));",
           {"Items0,Items1,Items2,Items3,Count", "d"}},
          // A missing line reads as an empty one; not cleared, the list grows.
          {"I.WriteInteger('S', 'Count', 2); I.WriteString('S', 'Items0', 'p'); L.CommaText := 'old';"
           " I.ReadTStrings('S', L, False); Print(L.Count); Print(L[1]); Print(L[2] = '');",
           {"3", "p", "True"}},
          // Used as a value, ReadTStrings gives 0; without "Count" the list is only cleared.
          {"L.CommaText := 'x,y'; Print(I.ReadTStrings('None', L)); Print(L.Count);"
           " L.CommaText := 'x,y'; I.ReadTStrings('None', L, False); Print(L.Count);",
           {"0", "0", "2"}},
          {"T.Text := '[V]'#10'a=1'#10'b=2'#10'a=3'; I.SetStrings(T); I.ReadSectionValuesEx('V', L);"
           " Print(L.CommaText); I.ReadSectionValues('v', L); Print(L.CommaText);",
           {"1,2,1", "a=1,b=2,a=3"}},
          {"I.WriteString('A', 'k', 'v'); I.Clear; Print(I.SectionExists('A'));"
           " I.WriteString('B', 'k', 'v'); I.EraseSection('b'); I.WriteString('C', 'k', 'v');"
           " I.DeleteKey('C', 'K'); Print(I.ValueExists('C', 'k')); Print(I.SectionExists('C'));",
           {"False", "False", "True"}},
      });
}

// "Count" comes from the file: beyond the limit or below 0 it is an error,
// not a list of two billion lines.
TEST_F(ZqIniFiles, CountOutOfRangeIsAnError) {
  struct Case {
    const char* Count;
    const char* Message;
  } cases[] = {
      {"2000000000",
       "The \"Count\" of section \"S\" is 2000000000: a list of 0 to 4194304 lines is expected"},
      {"-1", "The \"Count\" of section \"S\" is -1: a list of 0 to 4194304 lines is expected"},
  };
  for (const Case& c : cases) {
    WriteFile(InBase("count.ini"), QByteArray("[S]\nCount=") + c.Count + "\nItems0=a\n");
    // The script has no except part: its finally prints the count and frees the objects, then the
    // error goes on to the host, where MessageOf takes its message.
    EXPECT_EQ(MessageOf<EzqScriptError>([&] {
                Pascal(
                    "var I: TIniFile; L: TStringList; begin L := TStringList.Create; I := "
                    "TIniFile.Create('count.ini');"
                    " try I.ReadTStrings('S', L) finally Print(L.Count); L.Free; I.Free end end.");
              }),
              c.Message);
    // Not one line was added, although Items0 is in the file: the count is checked before the
    // reading of lines begins.
    EXPECT_EQ(Printed(), QStringList{"0"}) << c.Count;
  }
}

// A value with line breaks reads back as written and adds no section.
TEST_F(ZqIniFiles, ValueWithLineBreaksRoundTrips) {
  // The first object is freed and a second one opened on the same file, so the value compared has
  // gone through the disk. Written raw, its middle line would have been read as a section header,
  // and ReadSections would list "Other" beside "S".
  EXPECT_EQ(Pascal("var I: TIniFile; L: TStringList; begin I := TIniFile.Create('breaks.ini');"
                   " I.WriteString('S', 'Key', 'x'#10'[Other]'#13#10'Key=y'); I.Free;"
                   " I := TIniFile.Create('breaks.ini'); L := TStringList.Create; I.ReadSections(L);"
                   " Print(L.CommaText); Print(I.ReadString('S', 'Key', '') = 'x'#10'[Other]'#13#10'Key=y');"
                   " L.Free; I.Free end."),
            (QStringList{"S", "True"}));
  // The breaks are stored as the escapes \n and \r\n inside quotes, which keeps the value on one
  // line.
  EXPECT_EQ(ReadFile(InBase("breaks.ini")), "[S]\nKey=\"x\\n[Other]\\r\\nKey=y\"\n");
}

// Files outside the allowed folders are read and written only with the
// user's consent; here the user refuses.
TEST_F(ZqIniFiles, PolicyRefusesPathsOutside) {
  const QString outside = QDir(Outside.path()).filePath(QStringLiteral("other.ini"));
  WriteFile(outside, "[S]\nk=secret\n");
  const QString denied = QStringLiteral("Access to file \"%1\" denied").arg(outside);
  for (const char* cls : {"TIniFile", "TMemIniFile"}) {
    // This file exists, so creating the object would already read it, and the refusal comes from
    // Create for both classes.
    EXPECT_EQ(MessageOf<EzqFileAccessDenied>([&] {
                // Two rounds of filling in: this one sets the class name and puts a literal %1
                // where %2 stood, and With then replaces that by the quoted path. The converted
                // text is a temporary, which lives until the call to With is over.
                With(QStringLiteral("var I: TCustomIniFile; begin I := %1.Create(%2) end.")
                         .arg(QLatin1String(cls), QStringLiteral("%1"))
                         .toUtf8()
                         .constData(),
                     outside);
              }),
              denied)
        << cls;
  }
  // A file that isn't there is only named; writing it is asked for.
  const QString fresh = QDir(Outside.path()).filePath(QStringLiteral("fresh.ini"));
  EXPECT_EQ(MessageOf<EzqFileAccessDenied>([&] {
              With(
                  "var I: TIniFile; begin I := TIniFile.Create(%1); try Print(I.FileName);"
                  " I.WriteString('S', 'k', 'v') finally I.Free end end.",
                  fresh);
            }),
            QStringLiteral("Access to file \"%1\" denied").arg(fresh));
  // The name was printed before the error, so Create itself went through and only WriteString was
  // refused.
  EXPECT_EQ(Printed(), QStringList{fresh});
  EXPECT_FALSE(QFile::exists(fresh));
  // Without a name there is no file to write.
  EXPECT_EQ(MessageOf<EzqFileAccessDenied>([&] {
              Pascal(
                  "var I: TIniFile; begin I := TIniFile.Create(''); try I.WriteString('S', 'k', 'v')"
                  " finally I.Free end end.");
            }),
            "Access to file \"\" denied");
  // An empty name must not be completed to a path in the base folder, where writing needs no
  // consent. Hidden files are listed too, so that a leftover starting with a dot would be noticed.
  EXPECT_EQ(QDir(Base.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
  // A TMemIniFile changes nothing on disk, so nothing is asked.
  const size_t asked = Dialogs.Messages.size();
  EXPECT_EQ(With("var I: TMemIniFile; begin I := TMemIniFile.Create(%1); I.WriteString('S', 'k', 'v');"
                 " Print(I.ReadString('S', 'k', '')); I.Free end.",
                 fresh),
            QStringList{"v"});
  // Compared with the count taken before the run, because the refusals above may have left
  // messages of their own.
  EXPECT_EQ(Dialogs.Messages.size(), asked);
  // The stream operations reach the file only with consent too.
  EXPECT_THROW(
      With("var I: TIniFile; M: TMemoryStream; begin M := TMemoryStream.Create;"
           " I := TIniFile.Create(%1); try I.LoadIniFileFromStream(M) finally I.Free; M.Free end end.",
           fresh),
      EzqFileAccessDenied);
  // Loading into a TIniFile replaces its file, so even the empty stream used here would have
  // created one.
  EXPECT_FALSE(QFile::exists(fresh));
}

// An unattended script asks nothing and is refused.
TEST_F(ZqIniFiles, UnattendedScriptAsksNothing) {
  // The user would agree this time. A refusal can therefore only mean that the question was never
  // put.
  Dialogs.DefaultAnswer = IDYES;
  S->Unattended = true;
  const QString fresh = QDir(Outside.path()).filePath(QStringLiteral("fresh.ini"));
  EXPECT_THROW(With("var I: TIniFile; begin I := TIniFile.Create(%1); try I.WriteInteger('S', 'k', 1)"
                    " finally I.Free end end.",
                    fresh),
               EzqFileAccessDenied);
  EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(ZqIniFiles, StreamsAndBinaryValues) {
  WriteFile(InBase("disk.ini"), "[Disk]\nk=1\n");
  // Position is set back to 0 before each load because the streams are read from where they stand.
  // WriteBinaryStream does the same: from position 1 of the four bytes 'ab'#0'c' it stores the
  // last three as "620063", the zero byte included. ReadBinaryStream returns the number of bytes
  // it wrote, 3, and the Read that asks for 9 gets those 3 and sizes B to them. Calling either
  // stream operation with nil has to pass without an error.
  EXPECT_EQ(
      Pascal("var I: TIniFile; N: TMemIniFile; M: TMemoryStream; L: TStringList; B: String;\n"
             "begin M := TMemoryStream.Create; L := TStringList.Create;\n"
             "  I := TIniFile.Create('disk.ini'); N := TMemIniFile.Create('');\n"
             "  I.SaveIniFileToStream(M); M.Position := 0; N.LoadIniFileFromStream(M);\n"
             "  Print(N.ReadString('disk', 'K', '?'));\n"
             "  M.Clear; N.WriteString('Mem', 'x', 'y'); N.SaveIniFileToStream(M); M.Position := 0;\n"
             "  I.LoadIniFileFromStream(M); I.WriteString('Mem', 'z', 'w'); Print(I.ReadString('Mem', 'x', "
             "'?'));\n"
             "  M.Clear; M.Write('ab'#0'c', 4); M.Position := 1; N.WriteBinaryStream('Bin', 'b', M);\n"
             "  Print(N.ReadString('Bin', 'b', '')); M.Clear; Print(N.ReadBinaryStream('Bin', 'b', M));\n"
             "  M.Position := 0; M.Read(B, 9); Print(Length(B));\n"
             "  I.SaveIniFileToStream(nil); I.LoadIniFileFromStream(nil);\n"
             "  L.Free; M.Free; N.Free; I.Free\nend."),
      (QStringList{"1", "y", "620063", "3", "3"}));
  // The file on disk was replaced whole, and the later write kept it.
  EXPECT_EQ(ReadFile(InBase("disk.ini")), "[Disk]\nk=1\n\n[Mem]\nx=y\nz=w\n");
}

// A failed save keeps the old file whole.
TEST_F(ZqIniFiles, AFailedSaveKeepsTheOldFile) {
  const QString kept = kbotest::UnsaveableFile(Base.path(), "[A]\nx=1\n");
  // An empty name means that no such file could be set up; the test stops here, since the saves
  // below would then prove nothing.
  ASSERT_FALSE(kept.isEmpty());
  // Two ways to the disk: a single value written, and the whole file replaced from a stream.
  for (const char* body :
       {"I.WriteString('A', 'x', '2')", "M.Write('[B]', 3); M.Position := 0; I.LoadIniFileFromStream(M)"}) {
    EXPECT_THROW(Pascal(QStringLiteral("var I: TIniFile; M: TMemoryStream; begin M := TMemoryStream.Create;"
                                       " I := TIniFile.Create('%1'); try %2 finally I.Free; M.Free end end.")
                            .arg(QFileInfo(kept).fileName(), QLatin1String(body))),
                 EStreamError)
        << body;
    // Checked inside the loop, so the second body is known to start from the untouched file.
    EXPECT_EQ(ReadFile(kept), "[A]\nx=1\n") << body;
  }
}

// What the classes register: WriteString and ReadString only on the two
// file classes, FileName without a writer.
TEST_F(ZqIniFiles, Registrations) {
  TzqClassVariable* custom = S->FindClass(QStringLiteral("TCustomIniFile"));
  ASSERT_TRUE(custom);
  EXPECT_FALSE(custom->Find(QStringLiteral("WriteString")));
  EXPECT_FALSE(custom->Find(QStringLiteral("ReadString")));
  // WriteTime is found on the common ancestor, which shows that the two names above are missing by
  // themselves and that the class isn't simply empty.
  EXPECT_TRUE(custom->Find(QStringLiteral("WriteTime")));
  for (const char* cls : {"TMemIniFile", "TIniFile"}) {
    TzqClassVariable* c = S->FindClass(QLatin1String(cls));
    ASSERT_TRUE(c) << cls;
    EXPECT_TRUE(c->Find(QStringLiteral("ReadString"))) << cls;
  }
  // StringListsInSections calls Clear on a TMemIniFile; the class that writes to disk doesn't
  // offer it.
  EXPECT_FALSE(S->FindClass(QStringLiteral("TIniFile"))->Find(QStringLiteral("Clear")));
  Program.reset(kbo::Create<TzqScript>(nullptr));
  // With S as its parent the new script finds the classes registered there, so TMemIniFile is
  // known and the failure below is left to the assignment.
  Program->SetParent(S.get());
  Program->Lines()->SetText(QStringLiteral("var I: TMemIniFile; begin I.FileName := 'x' end."));
  // The program is only compiled, never run: assigning to FileName has to be turned down at that
  // stage, while reading it works, as PolicyRefusesPathsOutside shows.
  EXPECT_FALSE(Program->Compile());
}

}  // namespace
