// Units named in uses clauses: through the script's handler or its unit
// folders, each once per translation, errors inside them reported as theirs.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include "script/files/zq_ifileaccess.h"
#include "tests/exception_message.h"
#include "tests/script/translator/zq_translate_util.h"

namespace {

class TranslateUnits : public testing::Test {
 protected:
  // Units served by the script's OnGetUnit; the names asked for are noted.
  void ServeUnits(const QMap<QString, QString>& units) {
    FScript->OnGetUnit = [this, units](TzqScript* sender, const QString& name, QString& text) {
      EXPECT_EQ(sender, FScript.get());
      FAsked << name;
      text = units.value(name);
    };
  }
  Translation Pascal(const QByteArray& source) { return TranslateWith(*FScript, "PascalScript", source); }

  Owned<TzqScript> FScript{kbo::Create<TzqScript>(nullptr)};
  QStringList FAsked;
};

// Units come in the reverse of their source order, each with its program.
TEST_F(TranslateUnits, ThroughTheHandlerLastNamedFirst) {
  ServeUnits({{"a", "var x: Integer; begin end."}, {"b", "begin end."}});
  const Translation t = Pascal("uses 'a', 'b'; begin end.");
  ASSERT_TRUE(t.Ok) << t.Message.toStdString();
  EXPECT_EQ(ProgramShape(t.Saved),
            "uses=b(program(compoundstmt types)) "
            "uses=a(program(var(ident=x type=Integer) compoundstmt types)) compoundstmt");
  EXPECT_EQ(FAsked, QStringList({"b", "a"}));
  EXPECT_TRUE(t.Saved.contains("<uses unit=\"b\"><program><compoundstmt pos=\"1:1\"/>"))
      << t.Saved.constData();
}

// Named twice, or by the program and by one of its units: translated once.
TEST_F(TranslateUnits, EachOncePerTranslation) {
  ServeUnits({{"a", "uses 'b'; begin end."}, {"b", "begin end."}});
  const Translation t = Pascal("uses 'b', 'a', 'a'; begin end.");
  ASSERT_TRUE(t.Ok) << t.Message.toStdString();
  EXPECT_EQ(ProgramShape(t.Saved),
            "uses=a(program(uses=b(program(compoundstmt types)) compoundstmt types)) "
            "compoundstmt");
  EXPECT_EQ(FAsked, QStringList({"a", "b"}));
}

// The name is the string's value: quotes doubled in the source are one, and
// the attribute escapes what it must.
TEST_F(TranslateUnits, NameFromTheStringValue) {
  ServeUnits({{"it's \"x\" & y", "begin end."}});
  const Translation t = Pascal("uses 'it''s \"x\" & y'; begin end.");
  ASSERT_TRUE(t.Ok) << t.Message.toStdString();
  EXPECT_EQ(FAsked, QStringList({"it's \"x\" & y"}));
  EXPECT_TRUE(t.Saved.contains("<uses unit=\"it's &#34;x&#34; &#38; y\">")) << t.Saved.constData();
}

// An empty unit text adds an empty uses element; other languages import too.
TEST_F(TranslateUnits, EmptyUnitAndImportStatements) {
  ServeUnits({{"lib", "function F() { return 1; }"}});
  const Translation t = TranslateWith(*FScript, "JScript", "import \"lib\", \"none\"; F();");
  ASSERT_TRUE(t.Ok) << t.Message.toStdString();
  EXPECT_EQ(ProgramShape(t.Saved),
            "compoundstmt(uses=none uses=lib(program(compoundstmt(function(name=F "
            "parameters compoundstmt(return(expr(number=1))))) types)) callstmt(dsgn(node=F)))");
}

TEST_F(TranslateUnits, ErrorInsideAUnitIsReportedAsTheUnits) {
  ServeUnits({{"a", "uses 'b'; begin end."}, {"b", "begin\n  x := ;\nend."}});
  const Translation t = Pascal("uses 'a'; begin end.");
  EXPECT_FALSE(t.Ok);
  EXPECT_EQ(t.Message, "Expression expected");
  EXPECT_EQ(t.Position, "2:8");
  EXPECT_EQ(t.Unit, "b");
  EXPECT_EQ(FScript->ErrorUnit, "b");
}

// A unit's failure fails the program even where the program's grammar would
// go on without an error.
TEST_F(TranslateUnits, ErrorInsideAUnitFailsBasicScriptToo) {
  ServeUnits({{"u", "x = \n"}});
  const Translation t = TranslateWith(*FScript, "BasicScript", "Imports \"u\"\nPrint(1)\n");
  EXPECT_FALSE(t.Ok);
  EXPECT_EQ(t.Message, "Expression expected");
  EXPECT_EQ(t.Position, "1:5");
  EXPECT_EQ(t.Unit, "u");
}

// A chain of units counts as nesting: an endless chain ends with an error.
TEST_F(TranslateUnits, ChainOfUnitsIsBoundedByTheNestingLimit) {
  FScript->OnGetUnit = [](TzqScript*, const QString& name, QString& text) {
    text = QStringLiteral("uses '%1x'; begin end.").arg(name);
  };
  const Translation t = Pascal("uses 'u'; begin end.");
  EXPECT_FALSE(t.Ok);
  EXPECT_EQ(t.Message, "Nesting too deep");
  EXPECT_TRUE(t.Unit.startsWith("uxx")) << t.Unit.toStdString();
}

class TranslateUnitFiles : public TranslateUnits {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FBase.isValid() && FOther.isValid());
    Write(FBase.filePath("a.pas"), "var InBase: Integer; begin end.");
    QDir(FBase.path()).mkdir("sub");
    Write(FBase.filePath("sub/b.pas"), "var InSub: Integer; begin end.");
    Write(FOther.filePath("c.pas"), "var InOther: Integer; begin end.");
    FScript->BaseFolder = FBase.path();
    FScript->UnitFolders()->Add("sub");
    FScript->UnitFolders()->Add(FOther.path() + '/');
  }
  static void Write(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  void ExpectRefused(const QByteArray& unit) {
    try {
      Pascal("uses '" + unit + "'; begin end.");
      ADD_FAILURE() << unit.constData() << " was read";
    } catch (const EFOpenError& e) {
      EXPECT_TRUE(e.Message().contains(QString::fromUtf8(unit))) << e.Message().toStdString();
    }
  }

  QTemporaryDir FBase, FOther;
};

// The empty entry is the base folder, a relative one lies below it, an
// absolute one stands for itself.
TEST_F(TranslateUnitFiles, FoundInTheUnitFolders) {
  const Translation t = Pascal("uses 'a.pas', 'b.pas', 'c.pas', 'sub/b.pas'; begin end.");
  ASSERT_TRUE(t.Ok) << t.Message.toStdString();
  EXPECT_EQ(ProgramShape(t.Saved),
            "uses=sub/b.pas(program(var(ident=InSub type=Integer) compoundstmt types)) "
            "uses=c.pas(program(var(ident=InOther type=Integer) compoundstmt types)) "
            "uses=b.pas(program(var(ident=InSub type=Integer) compoundstmt types)) "
            "uses=a.pas(program(var(ident=InBase type=Integer) compoundstmt types)) compoundstmt");
}

TEST_F(TranslateUnitFiles, NamesLeadingOutsideAreRefused) {
  for (const QByteArray& unit : {FOther.filePath("c.pas").toUtf8(), QByteArray("../x.pas"),
                                 QByteArray("sub/../../x.pas"), QByteArray(".."), QByteArray("")})
    ExpectRefused(unit);
}

TEST_F(TranslateUnitFiles, MissingFileRaises) { ExpectRefused("nothere.pas"); }

// A unit file is read through the script's file-access policy: a link out of
// the unit folders is refused, one within them is read.
TEST_F(TranslateUnitFiles, LinksOutOfTheUnitFoldersAreRefused) {
  QTemporaryDir elsewhere;
  ASSERT_TRUE(elsewhere.isValid());
  Write(elsewhere.filePath("d.pas"), "begin end.");
  ASSERT_TRUE(QFile::link(elsewhere.filePath("d.pas"), FBase.filePath("out.pas")));
  ASSERT_TRUE(QFile::link(FBase.filePath("a.pas"), FBase.filePath("in.pas")));
  EXPECT_TRUE(MessageOf<EzqFileAccessDenied>([&] {
                Pascal("uses 'out.pas'; begin end.");
              }).startsWith(QLatin1String("Access to file")));
  EXPECT_TRUE(Pascal("uses 'in.pas'; begin end.").Ok);
}

// Without a base folder the empty and relative entries name nothing: the
// working directory is never searched.
TEST_F(TranslateUnitFiles, NeverTheWorkingDirectory) {
  const QString saved = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(FBase.path()));
  FScript->BaseFolder.clear();
  ExpectRefused("a.pas");
  EXPECT_TRUE(Pascal("uses 'c.pas'; begin end.").Ok);
  QDir::setCurrent(saved);
}

}  // namespace
