// Templates that inherit from others: loading a child over its parent,
// saving only its differences, refused and missing parents, and making a
// report the child of a template.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "model/bases/kboInheritErrorDialog.h"
#include "model/data/kboDataSet.h"
#include "model/data/kboReportDataSets.h"
#include "model/data/kboVariables.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/report/kboReportOptions.h"
#include "model/report/kboStyles.h"
#include "platform/io/kboStreams.h"
#include "platform/ui/kboDialogs.h"
#include "script/core/zq_iinterpreter.h"
#include "tests/data/kbt/kbt_samples.h"
#include "tests/model/report/silent_reports.h"

namespace {

QString Text(TkboReport* report, const char* memo) {
  auto* view = kbo::As<TkboMemoView>(report->FindObject(memo));
  return view ? view->GetText().trimmed() : QStringLiteral("<none>");
}

// The user at the clash question: cancels, or answers delete or rename.
class TClashAnswer {
 public:
  // The factory and the modal hook below capture nothing, so the answer and the counter live in
  // function statics that both lambdas and TDialog can reach. FPrevious takes the old factory
  // before the body replaces it. The statics are shared, so two of these objects alive at once
  // would overwrite each other's answer.
  explicit TClashAnswer(std::optional<bool> answer) : FPrevious(kboInheritErrorDialogClass) {
    Answer() = answer;
    kboInheritErrorDialogClass = [] { return std::unique_ptr<TkboInheritErrorDialog>(new TDialog); };
    // Tests whether an answer is present, not its value: an optional holding false still closes
    // with mrOk, and an empty one cancels.
    Dialogs.OnShowModal = [](QDialog&) {
      ++Asked();
      return Answer() ? mrOk : mrCancel;
    };
    // Starting from zero here makes the count belong to one case when a loop builds a new object
    // for each.
    Asked() = 0;
  }
  // Puts the earlier factory back, so later tests don't get a TDialog that reads a stale answer.
  ~TClashAnswer() { kboInheritErrorDialogClass = FPrevious; }
  static int& Asked() {
    static int asked = 0;
    return asked;
  }
  TestDialogService Dialogs;

 private:
  class TDialog : public TkboInheritErrorDialog {
   public:
    QDialog& Dialog() override { return FDialog; }
    // True asks for deletion and false for renaming. The fallback covers the cancelled dialog,
    // which has no answer to give.
    bool DeleteDuplicates() const override { return Answer().value_or(false); }

   private:
    QDialog FDialog;
  };
  static std::optional<bool>& Answer() {
    static std::optional<bool> answer;
    return answer;
  }
  TkboInheritErrorDialogClass FPrevious;
};

// Each test gets a fresh fixture and so an empty folder of its own. Put writes raw template text,
// while SaveReport goes through the real writer.
class Inheritance : public SilentReports {
 protected:
  // Writes Text into the file Name of the temporary folder.
  QString Put(const QString& name, const QByteArray& text) {
    const QString path = dir.filePath(name);
    // Names such as "ring/a.kbt" carry a subfolder, which has to exist before the file can be
    // opened for writing.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
  }
  // A template that names Parent.
  static QByteArray Child(const QString& parent) {
    // The page "Own" marks the child's own content, so a test can tell whether the child was read
    // as well as its parent. The parent name goes into the attribute unescaped and must not hold
    // quotes, ampersands or angle brackets.
    return "<?xml version=\"1.0\"?><TkboReport ParentReport=\"" + parent.toUtf8() +
           "\"><TkboReportPage Name=\"Own\"/></TkboReport>";
  }
  // A report page with a memo, in a report saved as Name.
  QString SaveReport(const QString& name, const QString& memo, const QString& script = QString()) {
    TkboReport* r = NewReport();
    auto* page = kbo::Create<TkboReportPage>(r);
    page->SetName("Page1");
    auto* band = kbo::Create<TkboReportTitle>(page);
    band->SetName("Title1");
    auto* view = kbo::Create<TkboMemoView>(band);
    // The memo's name doubles as its text, so finding that text under that name later proves the
    // object came from this file.
    view->SetName(memo);
    view->SetText(memo);
    if (!script.isEmpty()) r->GetScriptText()->SetText(script);
    const QString path = dir.filePath(name);
    r->SaveToFile(path);
    return path;
  }

  // QTemporaryDir deletes the folder with its contents when the fixture is destroyed.
  QTemporaryDir dir;
};

}  // namespace

TEST_F(Inheritance, AChildLoadsOverItsParentsAndSavesOnlyItsDifferences) {
  TkboReport* child = NewReport();
  // The three memos checked below each get their text from a different level of the chain, so one
  // load shows that overrides apply from the outermost parent inwards.
  ASSERT_TRUE(child->LoadFromFile(kKbtSamples + "/inherit_grandchild.kbt"));
  EXPECT_EQ(child->Errors().Count(), 0) << child->Errors().Text().toStdString();
  // From the parent, from child A, and its own.
  EXPECT_EQ(Text(child, "FooterText"), "Page [Page#]");
  EXPECT_EQ(Text(child, "Page1TitleText"), "Report A");
  EXPECT_EQ(Text(child, "HeaderText"), "[Company], A");
  EXPECT_EQ(child->ParentReport(), "inherit_child_a.kbt");
  EXPECT_EQ(child->FileName(), kKbtSamples + "/inherit_grandchild.kbt");
  EXPECT_TRUE(child->FindObject("HeaderText")->InheritedFlag());
  EXPECT_TRUE(child->InheritedFlag());
  ASSERT_GT(child->Variables()->Count(), 0);
  EXPECT_TRUE(child->Variables()->Items(0)->IsInherited);

  // The hidden parent is child A as loaded, its report pages of custom size.
  TkboReport* parent = child->ParentReportObject();
  ASSERT_NE(parent, nullptr);
  // The same memo reads "[Company], A" in the child and "[Company]" here, so the child's change
  // must not leak into the parent object it is compared with.
  EXPECT_EQ(Text(parent, "HeaderText"), "[Company]");
  auto* page = kbo::As<TkboReportPage>(parent->FindObject("Page1"));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->PaperSize(), 256);
  TPersistent* ancestor = nullptr;
  // The lookup goes by name and has to yield the very object in the hidden parent, not a copy with
  // equal values.
  child->GetAncestor("HeaderText", ancestor);
  EXPECT_EQ(ancestor, parent->FindObject("HeaderText"));

  // Saved, the child holds its differences only, and reads back the same.
  const QByteArray saved = SavedReport(child);
  // The footer text comes unchanged from a parent, so finding it in the output would mean that
  // inherited values are written out again.
  EXPECT_TRUE(saved.contains("<inherited")) << saved.toStdString();
  EXPECT_FALSE(saved.contains("Page [Page#]"));
  const QString copyPath = kKbtSamples + "/inherit_grandchild.kbt";
  TkboReport* again = NewReport();
  // A stream has no path, so the file name is set before loading to give the relative parent name
  // a folder to be looked up from.
  again->SetFileName(copyPath);
  TMemoryStream stream(saved);
  again->LoadFromStream(stream);
  EXPECT_EQ(SavedReport(again).toStdString(), saved.toStdString());

  // Without its parent the report keeps its objects, no longer inherited.
  child->SetParentReport(QString());
  // Clearing the parent name drops the parent object too, yet HeaderText must still be found, now
  // with its flag cleared.
  EXPECT_EQ(child->ParentReportObject(), nullptr);
  EXPECT_FALSE(child->FindObject("HeaderText")->InheritedFlag());
}

TEST_F(Inheritance, ParentsThatCannotBeLoadedFailTheWholeTemplate) {
  // Three files in a circle: a names b, b names c, and c names a again. Each level puts its own
  // parent's name in front of the message from below, which gives the nested text expected in the
  // table.
  Put("ring/a.kbt", Child("b.kbt"));
  Put("ring/b.kbt", Child("c.kbt"));
  Put("ring/c.kbt", Child("a.kbt"));
  Put("self.kbt", Child("self.kbt"));
  Put("pair/a.kbt", Child("b.kbt"));
  // The same file spelled differently: "./a.kbt" must be recognised as a.kbt, which comparing the
  // names as plain strings would miss.
  Put("pair/b.kbt", Child("./a.kbt"));
  Put("up.kbt", Child("../outside.kbt"));
  // The target lies in the template's own folder, but an absolute name is refused all the same.
  Put("absolute.kbt", Child(dir.filePath("self.kbt")));
  Put("missing.kbt", Child("nowhere.kbt"));
  Put("broken.kbt", Child("broken_parent.kbt"));
  // The root element is never closed, so the parent is found but can't be parsed.
  Put("broken_parent.kbt", "<?xml version=\"1.0\"?><TkboReport>");
  struct Case {
    const char *File, *Error;
  };
  const Case cases[] = {
      {"ring/a.kbt",
       "Parent template \"b.kbt\": Parent template \"c.kbt\": Parent template \"a.kbt\" inherits from the "
       "template itself"},
      {"self.kbt", "Parent template \"self.kbt\" inherits from the template itself"},
      {"pair/a.kbt",
       "Parent template \"b.kbt\": Parent template \"./a.kbt\" inherits from the template itself"},
      {"up.kbt", "Parent template \"../outside.kbt\" lies outside the template's folder"},
      {"missing.kbt", "Parent template \"nowhere.kbt\" not found"},
      {"broken.kbt", "Parent template \"broken_parent.kbt\": Invalid file format"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.File);
    TkboReport* r = NewReport();
    // This page is there before the load. A refused parent must leave it in place and must not let
    // the child's "Own" page in, so a failed load changes none of the report's objects checked
    // here.
    kbo::Create<TkboReportPage>(r)->SetName("Mine");
    EXPECT_FALSE(r->LoadFromFile(dir.filePath(c.File)));
    // The whole text is compared, including its line end, so a second error line would fail the
    // case too.
    EXPECT_EQ(r->Errors().Text(), QString::fromUtf8(c.Error) + u'\n');
    EXPECT_NE(r->FindObject("Mine"), nullptr);
    EXPECT_EQ(r->FindObject("Own"), nullptr);
  }
  // This message would hold the temporary folder's path, which differs from run to run, so the
  // case stays out of the table and only a fixed part is looked for.
  TkboReport* r = NewReport();
  r->LoadFromFile(dir.filePath("absolute.kbt"));
  EXPECT_TRUE(r->Errors().Text().contains("lies outside the template's folder"));
}

TEST_F(Inheritance, SavingElsewhereNamesTheParentFromTheNewFolder) {
  QDir().mkpath(dir.filePath("sub"));
  SaveReport("sub/parent.kbt", "FromParent");
  TkboReport* child = NewReport();
  ASSERT_TRUE(child->LoadFromFile(dir.filePath("sub/parent.kbt")));
  // The new name has to come before SetParentReport. After the load the report still bears the
  // name sub/parent.kbt, and "parent.kbt" would then mean the report itself.
  child->SetFileName(dir.filePath("sub/child.kbt"));
  child->SetParentReport("parent.kbt");
  ASSERT_NE(child->ParentReportObject(), nullptr);
  // The file goes one folder up, so the parent is written as "sub/parent.kbt", while the report in
  // memory keeps "parent.kbt", which still fits its unchanged name.
  child->SaveToFile(dir.filePath("child.kbt"));
  EXPECT_EQ(child->ParentReport(), "parent.kbt");
  TkboReport* moved = NewReport();
  ASSERT_TRUE(moved->LoadFromFile(dir.filePath("child.kbt")));
  EXPECT_EQ(moved->ParentReport(), "sub/parent.kbt");
  EXPECT_EQ(moved->Errors().Count(), 0) << moved->Errors().Text().toStdString();
  EXPECT_NE(moved->FindObject("FromParent"), nullptr);
}

TEST_F(Inheritance, InheritFromMergesTheReportIntoTheTemplateByThePolicy) {
  const QString templ = SaveReport("template.kbt", "Shared");
  // An empty Answer means cancel under imDefault. Under imDelete and imRename it is never used, as
  // the expected count of 0 questions shows.
  struct Case {
    const char* Name;
    TkboInheriteMode Mode;
    std::optional<bool> Answer;
    bool Result;
    int Asked;
    const char* SharedText;  // the report's own "Shared" memo, after
  };
  const Case cases[] = {
      {"cancelled", imDefault, std::nullopt, false, 1, "mine"},
      {"asked, delete", imDefault, true, true, 1, "Shared"},
      {"asked, rename", imDefault, false, true, 1, "Shared"},
      {"delete", imDelete, std::nullopt, true, 0, "Shared"},
      {"rename", imRename, std::nullopt, true, 0, "Shared"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TClashAnswer answer(c.Answer);
    TkboReport* r = NewReport();
    // No such file is written; the name gives the report a folder, from which the parent is then
    // recorded as plain "template.kbt".
    r->SetFileName(dir.filePath("mine.kbt"));
    auto* page = kbo::Create<TkboReportPage>(r);
    page->SetName("MyPage");
    auto* band = kbo::Create<TkboReportTitle>(page);
    band->SetName("MyTitle");
    auto* shared = kbo::Create<TkboMemoView>(band);
    // The page and band have names other than the template's Page1 and Title1, so among the
    // objects made here this memo is the one that clashes.
    shared->SetName("Shared");
    shared->SetText("mine");
    r->Variables()->SetVariable("Total", 1);
    r->Variables()->SetVariable("Total_renamed", 2);
    EXPECT_EQ(r->InheritFrom(templ, c.Mode), c.Result);
    EXPECT_EQ(TClashAnswer::Asked(), c.Asked);
    EXPECT_EQ(Text(r, "Shared"), c.SharedText);
    EXPECT_NE(r->FindObject("MyTitle"), nullptr);
    // Comparing an optional with false is true only when it holds false. So "delete", with no
    // answer, gives false here, while "asked, rename" gives true.
    const bool renamed = c.Result && (c.Mode == imRename || c.Answer == false);
    // The report's clashing memo lives on under a new name, or is gone.
    int mine = 0;
    // The search goes by text because the memo's new name isn't fixed by this test, and "Shared"
    // now belongs to the template's memo.
    for (TkboComponent* obj : r->AllObjects())
      if (auto* memo = kbo::As<TkboMemoView>(obj); memo && memo->GetText().trimmed() == "mine") ++mine;
    // Cancelled leaves the one memo untouched, renaming keeps one, and deleting leaves none.
    EXPECT_EQ(mine, c.Result ? (renamed ? 1 : 0) : 1);
    if (c.Result) {
      EXPECT_EQ(r->ParentReport(), "template.kbt");
      EXPECT_TRUE(r->GetScriptText()->Text().contains("// **********Script from parent report**********"));
    }
  }
}

TEST_F(Inheritance, InheritFromRenamesVariablesUntilTheNameIsFree) {
  TkboReport* templ = NewReport();
  templ->Variables()->SetVariable("Total", 10);
  // The report's own Total clashes first, and its first substitute, Total_renamed, is taken by the
  // template. The next try is Total_renamed2, which ends up with the report's value 1 while the
  // template's 10 and 20 keep their names.
  templ->Variables()->SetVariable("Total_renamed", 20);
  templ->SaveToFile(dir.filePath("vars.kbt"));
  TkboReport* r = NewReport();
  r->SetFileName(dir.filePath("mine.kbt"));
  r->Variables()->SetVariable("Total", 1);
  ASSERT_TRUE(r->InheritFrom(dir.filePath("vars.kbt"), imRename));
  EXPECT_EQ(r->Errors().Count(), 0) << r->Errors().Text().toStdString();
  EXPECT_EQ(r->ParentReport(), "vars.kbt");
  EXPECT_EQ(r->Variables()->GetVariable("Total").AsInteger(), 10);
  EXPECT_EQ(r->Variables()->GetVariable("Total_renamed").AsInteger(), 20);
  EXPECT_EQ(r->Variables()->GetVariable("Total_renamed2").AsInteger(), 1);
}

TEST_F(Inheritance, AReportCannotInheritFromItsOwnFile) {
  const QString own = SaveReport("own.kbt", "Memo1");
  TkboReport* r = NewReport();
  ASSERT_TRUE(r->LoadFromFile(own));
  const QByteArray before = SavedReport(r);
  const QString current = QDir::currentPath();
  // "./own.kbt" is meant relative to the process's current folder, so that folder is moved to
  // where the file lies. The checks in between are EXPECTs, which don't leave the function, so the
  // old folder is restored even if one fails.
  QDir::setCurrent(dir.path());
  EXPECT_FALSE(r->InheritFrom("./own.kbt"));
  EXPECT_FALSE(r->InheritFrom(own));
  QDir::setCurrent(current);
  // A refusal must leave the report as it was, down to the bytes it saves.
  EXPECT_EQ(SavedReport(r).toStdString(), before.toStdString());
}

TEST_F(Inheritance, TheTemplatesScriptIsKeptCommentedInEveryLanguage) {
  struct Case {
    const char *Language, *Script;
  };
  // Each holds the comment ends of the others.
  const Case cases[] = {
      {"PascalScript", "var i: Integer;\nbegin\n  i := 1; { */ }\nend."},
      {"C++Script", "{\n  int i = 1; /* } */\n}"},
      {"BasicScript", "dim i\ni = 1 ' */ }\n"},
      {"JScript", "var i = 1; /* } */\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Language);
    // Dropping the plus signs turns C++Script into script_CScript.kbt, which stays distinct from
    // the other three names.
    const QString templ =
        SaveReport(QStringLiteral("script_%1.kbt").arg(QString::fromUtf8(c.Language).remove(u'+')), "Shared",
                   QString::fromUtf8(c.Script));
    TkboReport* r = NewReport();
    r->SetFileName(dir.filePath("mine.kbt"));
    r->SetScriptLanguage(c.Language);
    r->GetScriptText()->SetText(c.Script);
    ASSERT_TRUE(r->InheritFrom(templ, imRename));
    // Compiling the merged text is the real check: if a comment end inside the template's script
    // closed the wrapping comment early, the rest would be read as code, and the error is printed
    // with the script.
    kbo::Owned<TzqScript> script = kbo::MakeOwned<TzqScript>(nullptr);
    script->AddRTTI();
    script->SetSyntaxType(c.Language);
    script->SetLines(r->GetScriptText());
    EXPECT_TRUE(script->Compile()) << r->GetScriptText()->Text().toStdString()
                                   << script->ErrorMsg.toStdString();
  }
}

TEST_F(Inheritance, TheHostMayLoadTheParentItself) {
  const QString path = SaveReport("host.kbt", "FromHost");
  TkboReport* r = NewReport();
  QStringList asked;
  // The handler gets the report to fill and the parent's name exactly as the child wrote it. No
  // file of that name exists, so the parent's content can come only from here.
  r->OnLoadTemplate = [&](TkboReport* report, const QString& name) {
    asked << name;
    TFileStream file(path, fmOpenRead);
    report->LoadFromStream(file);
  };
  TMemoryStream child(Child("anywhere/virtual.kbt"));
  r->LoadFromStream(child);
  // Comparing the whole list also shows that the host is asked exactly once.
  EXPECT_EQ(asked, QStringList{"anywhere/virtual.kbt"});
  EXPECT_EQ(r->Errors().Count(), 0) << r->Errors().Text().toStdString();
  ASSERT_NE(r->FindObject("FromHost"), nullptr);
  EXPECT_TRUE(r->FindObject("FromHost")->InheritedFlag());
  EXPECT_NE(r->FindObject("Own"), nullptr);
  EXPECT_EQ(r->ParentReport(), "anywhere/virtual.kbt");
  EXPECT_NE(r->ParentReportObject(), nullptr);
}
