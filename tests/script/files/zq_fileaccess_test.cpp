// The scripts' file-access policy: names made absolute against the base
// folder and canonical, files inside the base and unit folders allowed, any
// other folder asked for once per kind, and refused without a user.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/ui/kboDialogs.h"
#include "script/files/zq_ifileaccess.h"
#include "script/xml/zq_xml.h"
#include "tests/exception_message.h"
#include "tests/script/classes/zq_classes_fixture.h"

namespace {

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes);
}

class ZqFileAccess : public ZqClassesLib {
 protected:
  void SetUp() override {
    ZqClassesLib::SetUp();
    ASSERT_TRUE(Base.isValid() && Outside.isValid());
    S->BaseFolder = Base.path();
    WriteFile(Outside.filePath("keep.txt"), "kept");
  }
  // The program with every ' in Name doubled put in for %1.
  QStringList RunWith(const char* program, const QString& name) {
    QString quoted = name;
    quoted.replace(u'\'', QLatin1String("''"));
    return Pascal(QString::fromUtf8(program).arg(quoted));
  }
  QString Canonical(const QString& path) const { return zqCanonicalPath(path, QString()); }

  QTemporaryDir Base, Outside;
  TestDialogService Dialogs;
  TzqFolderFileAccess Unattended{true};
};

TEST_F(ZqFileAccess, InsideTheBaseFolderWithoutAsking) {
  EXPECT_EQ(Pascal("var L: TStringList; begin L := TStringList.Create; L.Add('one'); L.SaveToFile('in.txt');"
                   " L.Clear; L.LoadFromFile('in.txt'); Print(L.Text); L.Free end."),
            QStringList{"one\n"});
  EXPECT_EQ(ReadFile(Base.filePath("in.txt")), "one\n");
  EXPECT_EQ(Pascal("var F: TFileStream; M: TMemoryStream; B: String; begin F := "
                   "TFileStream.Create('sub/../f.bin', fmCreate);"
                   " F.Write('abc', 3); F.Free; F := TFileStream.Create('f.bin', fmOpenRead); Print(F.Size);"
                   " F.Read(B, 9); Print(B); F.Free; M := TMemoryStream.Create; M.LoadFromFile('f.bin');"
                   " M.SaveToFile('g.bin'); Print(M.Size); M.Free end."),
            (QStringList{"3", "abc", "3"}));
  EXPECT_EQ(ReadFile(Base.filePath("g.bin")), "abc");
  EXPECT_TRUE(Dialogs.Messages.empty());
}

// A script builds an XML document, saves it and loads it back.
TEST_F(ZqFileAccess, XMLDocumentSavedAndLoadedBack) {
  EXPECT_EQ(Pascal("var D, E: TzqXMLDocument; begin D := TzqXMLDocument.Create; D.Root.Name := 'report';"
                   " D.Root.Add.Name := 'page'; D.Root[0].Prop['no'] := '1'; D.SaveToFile('doc.xml');"
                   " E := TzqXMLDocument.Create; E.LoadFromFile('doc.xml'); Print(E.Root.Name);"
                   " Print(E.Root[0].Name); Print(E.Root[0].Prop['no']); D.Free; E.Free end."),
            (QStringList{"report", "page", "1"}));
  EXPECT_TRUE(ReadFile(Base.filePath("doc.xml")).contains("<page no=\"1\"/>"));
  EXPECT_TRUE(Dialogs.Messages.empty());
}

// Every file member asks the policy before it opens anything: refused,
// nothing is read, written or created outside.
TEST_F(ZqFileAccess, EveryFileMemberIsRefusedOutside) {
  S->FileAccess = &Unattended;
  Host<TStringList>(QStringLiteral("L"))->Add(QStringLiteral("x"));
  Host<TMemoryStream>(QStringLiteral("M"))->WriteBuffer(QByteArray("x"));
  Host<TzqXMLDocument>(QStringLiteral("D"));
  const char* programs[] = {
      "begin L.LoadFromFile('%1') end.",
      "begin L.SaveToFile('%1') end.",
      "begin M.LoadFromFile('%1') end.",
      "begin M.SaveToFile('%1') end.",
      "var F: TFileStream; begin F := TFileStream.Create('%1', fmOpenRead) end.",
      "var F: TFileStream; begin F := TFileStream.Create('%1', fmOpenReadWrite) end.",
      "var F: TFileStream; begin F := TFileStream.Create('%1', fmCreate or fmShareExclusive) end.",
      "begin D.LoadFromFile('%1') end.",
      "begin D.SaveToFile('%1') end.",
  };
  for (const char* program : programs)
    for (const char* file : {"keep.txt", "new.txt"}) {
      const QString path = Outside.filePath(QLatin1String(file));
      EXPECT_EQ(MessageOf<EzqFileAccessDenied>([&] { RunWith(program, path); }),
                QStringLiteral("Access to file \"%1\" denied").arg(Canonical(path)))
          << program;
      EXPECT_EQ(QDir(Outside.path()).entryList(QDir::Files), QStringList{"keep.txt"}) << program;
      EXPECT_EQ(ReadFile(Outside.filePath("keep.txt")), "kept") << program;
    }
  EXPECT_TRUE(Dialogs.Messages.empty());
}

// The program's default asks once per folder and kind.
TEST_F(ZqFileAccess, TheUserAllowsOncePerFolderAndKind) {
  const QString path = Outside.filePath("out.txt");
  Host<TStringList>(QStringLiteral("L"))->Add(QStringLiteral("w"));
  const char* save = "begin L.SaveToFile('%1') end.";
  const char* load = "begin L.LoadFromFile('%1'); Print(L.Text) end.";
  TzqFolderFileAccess policy(false);
  S->FileAccess = &policy;
  Dialogs.Answers = {IDYES, IDNO};
  RunWith(save, path);
  RunWith(save, Outside.filePath("second.txt"));
  EXPECT_EQ(ReadFile(path), "w\n");
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0].Text, QStringLiteral("The report's script wants to write files in %1. Allow?")
                                          .arg(Canonical(Outside.path())));
  EXPECT_EQ(Dialogs.Messages[0].Flags, MB_YESNO | MB_ICONQUESTION);
  // Reading there is asked apart, and the no holds too.
  EXPECT_THROW(RunWith(load, path), EzqFileAccessDenied);
  EXPECT_THROW(RunWith(load, path), EzqFileAccessDenied);
  ASSERT_EQ(Dialogs.Messages.size(), 2u);
  EXPECT_TRUE(Dialogs.Messages[1].Text.contains(QLatin1String("wants to read files in")));
}

TEST_F(ZqFileAccess, ARefusalLeavesTheFileUntouched) {
  TzqFolderFileAccess policy(false);
  S->FileAccess = &policy;
  Dialogs.DefaultAnswer = IDNO;
  EXPECT_THROW(RunWith("var F: TFileStream; begin F := TFileStream.Create('%1', fmCreate) end.",
                       Outside.filePath("keep.txt")),
               EzqFileAccessDenied);
  EXPECT_EQ(ReadFile(Outside.filePath("keep.txt")), "kept");
  EXPECT_EQ(Dialogs.Messages.size(), 1u);
}

// ".." and links leading out of the base folder are outside it; a dangling
// link is followed to where a write would create its file.
TEST_F(ZqFileAccess, DotDotAndLinksOutOfTheFolderAreOutside) {
  S->FileAccess = &Unattended;
  ASSERT_TRUE(QFile::link(Outside.path(), Base.filePath("dir")));
  ASSERT_TRUE(QFile::link(Outside.filePath("keep.txt"), Base.filePath("file.txt")));
  ASSERT_TRUE(QFile::link(Outside.filePath("made.txt"), Base.filePath("dangling.txt")));
  const QString up = QStringLiteral("../%1/keep.txt").arg(QFileInfo(Outside.path()).fileName());
  const bool sameParent = QFileInfo(Base.path()).dir() == QFileInfo(Outside.path()).dir();
  for (const QString& name : {QStringLiteral("dir/keep.txt"), QStringLiteral("file.txt"),
                              QStringLiteral("dangling.txt"), QStringLiteral("dir/../dir/keep.txt")})
    EXPECT_THROW(RunWith("var F: TFileStream; begin F := TFileStream.Create('%1', fmCreate) end.", name),
                 EzqFileAccessDenied)
        << name.toStdString();
  if (sameParent) {
    EXPECT_THROW(RunWith("var F: TFileStream; begin F := TFileStream.Create('%1', fmCreate) end.", up),
                 EzqFileAccessDenied);
  }
  EXPECT_EQ(ReadFile(Outside.filePath("keep.txt")), "kept");
  EXPECT_FALSE(QFile::exists(Outside.filePath("made.txt")));
  // A link that stays inside is inside.
  ASSERT_TRUE(QFile::link(Base.filePath("real.txt"), Base.filePath("alias.txt")));
  Pascal(
      "var L: TStringList; begin L := TStringList.Create; L.Add('a'); L.SaveToFile('alias.txt'); L.Free "
      "end.");
  EXPECT_EQ(ReadFile(Base.filePath("real.txt")), "a\n");
}

TEST_F(ZqFileAccess, UnitFoldersAreInside) {
  S->FileAccess = &Unattended;
  S->UnitFolders()->Add(Outside.path());
  EXPECT_EQ(RunWith("var L: TStringList; begin L := TStringList.Create; L.LoadFromFile('%1'); Print(L.Text); "
                    "L.Free end.",
                    Outside.filePath("keep.txt")),
            QStringList{"kept\n"});
}

// Without a base folder a relative name names nothing: never the working
// directory.
TEST_F(ZqFileAccess, RelativeNamesNeedABaseFolder) {
  const QString saved = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(Outside.path()));
  S->BaseFolder.clear();
  Host<TStringList>(QStringLiteral("L"));
  EXPECT_EQ(MessageOf<EzqFileAccessDenied>([&] { Pascal("begin L.LoadFromFile('keep.txt') end."); }),
            "Access to file \"keep.txt\" denied");
  QDir::setCurrent(saved);
}

// A script's policy is the nearest up its parent chain, else the one the
// program installed, else one that asks nobody.
TEST_F(ZqFileAccess, PolicyUpTheParentChain) {
  Owned<TzqScript> local(kbo::Create<TzqScript>(nullptr));
  local->SetParent(S.get());
  EXPECT_EQ(&zqFileAccessOf(local.get()), &zqInstalledFileAccess());
  TzqFolderFileAccess installed(false);
  TzqFileAccessPolicy* previous = zqInstallFileAccess(&installed);
  EXPECT_EQ(previous, nullptr);
  EXPECT_EQ(&zqFileAccessOf(local.get()), &installed);
  S->FileAccess = &Unattended;
  EXPECT_EQ(&zqFileAccessOf(local.get()), &Unattended);
  zqInstallFileAccess(previous);
  // The built-in policy refuses outside without asking.
  S->FileAccess = nullptr;
  EXPECT_THROW(zqCheckFileAccess(local.get(), Outside.filePath("keep.txt"), TzqFileAccessKind::Read),
               EzqFileAccessDenied);
  EXPECT_EQ(zqCheckFileAccess(local.get(), QStringLiteral("x/../y.txt"), TzqFileAccessKind::Write),
            Canonical(Base.filePath("y.txt")));
  EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST(ZqCanonicalPath, TakesDotsAndLinksAsTheSystemDoes) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString root = zqCanonicalPath(dir.path(), QString());
  ASSERT_TRUE(QDir(dir.path()).mkpath("a/b"));
  ASSERT_TRUE(QFile::link(dir.filePath("a/b"), dir.filePath("lb")));
  ASSERT_TRUE(QFile::link("a/b", dir.filePath("rel")));
  ASSERT_TRUE(QFile::link(dir.filePath("loop2"), dir.filePath("loop1")));
  ASSERT_TRUE(QFile::link(dir.filePath("loop1"), dir.filePath("loop2")));
  const struct {
    QString Name, Base, Expected;
  } cases[] = {
      {"x.txt", dir.path(), root + "/x.txt"},
      {"./a//b/../x.txt", dir.path(), root + "/a/x.txt"},
      // ".." after a link leaves the link's target, not the link's folder.
      {"lb/../x.txt", dir.path(), root + "/a/x.txt"},
      {"rel/y", dir.path(), root + "/a/b/y"},
      {dir.filePath("lb"), QString(), root + "/a/b"},
      {"../../../../../../../../../..", dir.path(), "/"},
      {"x.txt", QString(), QString()},
      {"x.txt", "relative/base", QString()},
      {"loop1/x", dir.path(), QString()},
      {QString(), dir.path(), QString()},
  };
  for (const auto& c : cases) EXPECT_EQ(zqCanonicalPath(c.Name, c.Base), c.Expected) << c.Name.toStdString();
}

TEST(ZqCanonicalPath, InsideAFolder) {
  const struct {
    const char *Path, *Folder;
    bool Inside;
  } cases[] = {
      {"/a/b", "/a", true}, {"/a", "/a", true},    {"/ab", "/a", false},
      {"/a/b", "/", true},  {"/b", "/a/b", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(zqIsInsideFolder(QLatin1String(c.Path), QLatin1String(c.Folder)), c.Inside) << c.Path;
}

}  // namespace
