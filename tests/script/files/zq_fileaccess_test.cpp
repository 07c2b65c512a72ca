// The scripts' file-access policy: names made absolute against the base
// folder and canonical; reads inside the base and unit folders allowed,
// other folders asked for once; writes asked for per file, or allowed in
// the output folder, never to hidden files or the report itself; without a
// user, nothing asked and refused.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/kernel/kboScopeGuard.h"
#include "platform/ui/kboDialogs.h"
#include "script/files/zq_ifileaccess.h"
#include "script/xml/zq_xml.h"
#include "tests/exception_message.h"
#include "tests/script/classes/zq_classes_fixture.h"

namespace {

class ZqFileAccess : public ZqClassesLib {
 protected:
  void SetUp() override {
    ZqClassesLib::SetUp();
    ASSERT_TRUE(Base.isValid() && Outside.isValid());
    S->BaseFolder = Base.path();
    WriteFile(Outside.filePath("keep.txt"), "kept");
    Output.OutputFolder = Base.path();
  }
  // The program with every ' in Name doubled put in for %1.
  QStringList RunWith(const char* program, const QString& name) {
    QString quoted = name;
    quoted.replace(u'\'', QLatin1String("''"));
    return Pascal(QString::fromUtf8(program).arg(quoted));
  }
  QString Canonical(const QString& path) const { return zqCanonicalPath(path, QString()); }
  // Whether S may reach Name in that way, under S's policy.
  bool Allowed(const QString& name, TzqFileAccessKind kind) {
    try {
      zqCheckFileAccess(S.get(), name, kind);
      return true;
    } catch (const EzqFileAccessDenied&) {
      return false;
    }
  }

  QTemporaryDir Base, Outside;
  TestDialogService Dialogs;
  TzqFolderFileAccess Unattended{true};
  TzqFolderFileAccess Output{true};  // unattended, writing in the base folder
};

TEST_F(ZqFileAccess, InsideTheOutputFolderWithoutAsking) {
  S->FileAccess = &Output;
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
  S->FileAccess = &Output;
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

// The program's default asks once per file for writes and once per folder
// for reads, and keeps both answers.
TEST_F(ZqFileAccess, TheUserAllowsWritesPerFileAndReadsPerFolder) {
  const QString path = Outside.filePath("out.txt");
  Host<TStringList>(QStringLiteral("L"))->Add(QStringLiteral("w"));
  const char* save = "begin L.SaveToFile('%1') end.";
  const char* load = "begin L.LoadFromFile('%1'); Print(L.Text) end.";
  TzqFolderFileAccess policy(false);
  S->FileAccess = &policy;
  Dialogs.Answers = {IDYES, IDNO};
  RunWith(save, path);
  RunWith(save, path);
  EXPECT_EQ(ReadFile(path), "w\n");
  EXPECT_THROW(RunWith(save, Outside.filePath("second.txt")), EzqFileAccessDenied);
  EXPECT_FALSE(QFile::exists(Outside.filePath("second.txt")));
  ASSERT_EQ(Dialogs.Messages.size(), 2u);
  EXPECT_EQ(
      Dialogs.Messages[0].Text,
      QStringLiteral("The report's script wants to write the file \"%1\". Allow?").arg(Canonical(path)));
  EXPECT_EQ(Dialogs.Messages[0].Caption, QStringLiteral("Confirm"));
  EXPECT_EQ(Dialogs.Messages[0].Flags, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
  // Reading there is asked apart, for the folder, and the no holds too.
  Dialogs.Answers = {IDNO};
  EXPECT_THROW(RunWith(load, path), EzqFileAccessDenied);
  EXPECT_THROW(RunWith(load, Outside.filePath("keep.txt")), EzqFileAccessDenied);
  ASSERT_EQ(Dialogs.Messages.size(), 3u);
  EXPECT_EQ(
      Dialogs.Messages[2].Text,
      QStringLiteral("The report's script wants to read files in %1. Allow?").arg(Canonical(Outside.path())));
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
  S->FileAccess = &Output;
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
  EXPECT_EQ(zqCheckFileAccess(local.get(), QStringLiteral("x/../y.txt"), TzqFileAccessKind::Read),
            Canonical(Base.filePath("y.txt")));
  EXPECT_TRUE(Dialogs.Messages.empty());
}

// Each name decided by an attended policy answering yes and no, an
// unattended one, and an unattended one with an output folder; the report
// sits in the base folder ($B, $O the other folder).
TEST_F(ZqFileAccess, WhatIsAllowedAskedOrRefused) {
  ASSERT_TRUE(QDir(Base.path()).mkpath("out/sub"));
  WriteFile(Base.filePath("report.kbv"), "report");
  ASSERT_TRUE(QFile::link(Outside.path(), Base.filePath("link-out")));
  ASSERT_TRUE(QFile::link(Outside.path(), Base.filePath("out/link-out")));
  ASSERT_TRUE(QFile::link(Base.filePath("report.kbv"), Base.filePath("alias.kbv")));
  ASSERT_TRUE(QFile::link(Outside.filePath("x.txt"), Base.filePath("out/escape.txt")));
  ASSERT_TRUE(QFile::link(Base.filePath(".bashrc"), Base.filePath("out/rc")));
  S->ReportFile = Base.filePath("report.kbv");
  const QString b = Canonical(Base.path()), o = Canonical(Outside.path());
  const auto expand = [&](const char* text) {
    return QString::fromUtf8(text).replace(QLatin1String("$B"), b).replace(QLatin1String("$O"), o);
  };
  const auto read = TzqFileAccessKind::Read, write = TzqFileAccessKind::Write;
  const struct {
    const char* Name;
    TzqFileAccessKind Kind;
    char Attended;     // 'A' allowed without asking, 'R' refused without asking, 'Q' asked
    const char* Asks;  // what the question names
    bool InOutput;     // allowed unattended with $B/out as the output folder
  } cases[] = {
      {"$B/in.txt", read, 'A', nullptr, true},
      {"in.txt", read, 'A', nullptr, true},
      {"$B/report.kbv", read, 'A', nullptr, true},
      {"$B/out/../in.txt", read, 'A', nullptr, true},
      {"$B/.ssh/id_rsa", read, 'Q', "$B/.ssh", false},
      {"$B/out/.hidden", read, 'Q', "$B/out", false},
      {"$B/link-out/keep.txt", read, 'Q', "$O", false},
      {"$O/keep.txt", read, 'Q', "$O", false},
      {"$B/out.txt", write, 'Q', "$B/out.txt", false},
      {"out.txt", write, 'Q', "$B/out.txt", false},
      {"$B/out/r.txt", write, 'Q', "$B/out/r.txt", true},
      {"out/sub/../r.txt", write, 'Q', "$B/out/r.txt", true},
      {"$B/out/sub/r.txt", write, 'Q', "$B/out/sub/r.txt", true},
      {"$B/out/../r.txt", write, 'Q', "$B/r.txt", false},
      {"$O/x.txt", write, 'Q', "$O/x.txt", false},
      {"$B/out/escape.txt", write, 'Q', "$O/x.txt", false},
      {"$B/out/link-out/y.txt", write, 'Q', "$O/y.txt", false},
      {"$B/.bashrc", write, 'R', nullptr, false},
      {"$B/.ssh/authorized_keys", write, 'R', nullptr, false},
      {"$B/out/.hidden", write, 'R', nullptr, false},
      {"$B/out/.config/x", write, 'R', nullptr, false},
      {"$B/out/rc", write, 'R', nullptr, false},
      {"$B/report.kbv", write, 'R', nullptr, false},
      {"report.kbv", write, 'R', nullptr, false},
      {"out/../report.kbv", write, 'R', nullptr, false},
      {"$B/alias.kbv", write, 'R', nullptr, false},
  };
  TzqFolderFileAccess attended(false), unattended(true), output(true);
  output.OutputFolder = Base.filePath("out");
  const auto allows = [&](TzqFolderFileAccess& policy, const QString& name, TzqFileAccessKind kind) {
    S->FileAccess = &policy;
    S->FileAccessAnswers.clear();
    return Allowed(name, kind);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString name = expand(c.Name);
    // Return answers No.
    for (const int answer : {int(IDYES), int(IDNO), TestDialogService::PressReturn}) {
      Dialogs.Messages.clear();
      Dialogs.DefaultAnswer = answer;
      EXPECT_EQ(allows(attended, name, c.Kind), c.Attended == 'A' || (c.Attended == 'Q' && answer == IDYES));
      ASSERT_EQ(Dialogs.Messages.size(), c.Attended == 'Q' ? 1u : 0u);
      if (c.Attended == 'Q') {
        EXPECT_EQ(
            Dialogs.Messages[0].Text,
            (c.Kind == write ? QStringLiteral("The report's script wants to write the file \"%1\". Allow?")
                             : QStringLiteral("The report's script wants to read files in %1. Allow?"))
                .arg(expand(c.Asks)));
      }
    }
    Dialogs.Messages.clear();
    EXPECT_EQ(allows(unattended, name, c.Kind), c.Attended == 'A');
    EXPECT_EQ(allows(output, name, c.Kind), c.InOutput);
    EXPECT_TRUE(Dialogs.Messages.empty());
  }
}

// The output folder is the user's own choice, hidden or not; a relative one
// names none. The programs take it from their environment.
TEST_F(ZqFileAccess, TheOutputFolderSetting) {
  const struct {
    const char* Folder;
    const char* Name;
    bool Allowed;
  } cases[] = {
      {".out", ".out/r.txt", true},
      {".out", ".out/.r.txt", false},
      {"out", "out/r.txt", false},  // relative: none
      {"", "r.txt", false},
  };
  const kbo::ScopeGuard unset([] { qunsetenv("KBO_SCRIPT_OUTPUT_FOLDER"); });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QByteArray folder =
        c.Folder[0] == '.' ? QFile::encodeName(Base.filePath(QLatin1String(c.Folder))) : QByteArray(c.Folder);
    ASSERT_TRUE(qputenv("KBO_SCRIPT_OUTPUT_FOLDER", folder));
    TzqFolderFileAccess policy(true);
    S->FileAccess = &policy;
    EXPECT_EQ(policy.OutputFolder, QString::fromLocal8Bit(qgetenv("KBO_SCRIPT_OUTPUT_FOLDER")));
    EXPECT_EQ(Allowed(QLatin1String(c.Name), TzqFileAccessKind::Write), c.Allowed);
  }
}

// The answers belong to the report's script that was asked: another report
// under the same policy, or the same script cleared for another program,
// is asked again; scripts below a report share its answers.
TEST_F(ZqFileAccess, AnswersEndWithTheReportsScript) {
  TzqFolderFileAccess policy(false);
  const TzqFileAccessInstallation installed(&policy);
  Owned<TzqScript> other(kbo::Create<TzqScript>(nullptr));
  other->BaseFolder = Outside.path();
  Owned<TzqScript> local(kbo::Create<TzqScript>(nullptr));
  local->SetParent(S.get());
  const QString file = Outside.filePath("out.txt");
  const auto write = [&](const TzqScript* script) {
    return zqCheckFileAccess(script, file, TzqFileAccessKind::Write);
  };
  Dialogs.DefaultAnswer = IDYES;
  write(S.get());
  write(local.get());
  EXPECT_EQ(Dialogs.Messages.size(), 1u);
  Dialogs.DefaultAnswer = IDNO;
  EXPECT_THROW(write(other.get()), EzqFileAccessDenied);
  EXPECT_EQ(Dialogs.Messages.size(), 2u);
  write(S.get());
  S->Clear();
  EXPECT_THROW(write(S.get()), EzqFileAccessDenied);
  EXPECT_EQ(Dialogs.Messages.size(), 3u);
  EXPECT_THROW(write(other.get()), EzqFileAccessDenied);
  EXPECT_EQ(Dialogs.Messages.size(), 3u);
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
