// Code completion from the report's objects and the script's class
// registrations.
#include <gtest/gtest.h>

#include <cstdint>

#include "designer/debug/kboCodeCompletion.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "platform/kernel/kboStringList.h"

namespace {

// The fixture builds a chain of three objects, page in report, band in page and memo in band, so
// that each test has named objects of known classes to complete from. Complete returns the texts
// of the list and Kind the constant kept beside one of them.
class CodeCompletionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Report = kbo::Create<TkboReport>(nullptr);
    auto* page = kbo::Create<TkboReportPage>(Report);
    page->SetName(QStringLiteral("Page1"));
    auto* band = kbo::Create<TkboMasterData>(page);
    band->SetName(QStringLiteral("MasterData1"));
    kbo::Create<TkboMemoView>(band)->SetName(QStringLiteral("Memo1"));
  }
  void TearDown() override { TObject::Free(Report); }
  // The list for Expression, starting from a marker entry.
  QStringList Complete(const QString& expression) {
    TStringList list;
    // The marker tells a list that was left alone from one that was filled: it survives a call
    // that finds nothing to list and is gone after one that does.
    list.Add(QStringLiteral("untouched"));
    kboCodeCompletion(*Report, expression, list);
    return list.ToQStringList();
  }
  int Kind(const QString& expression, const QString& text) {
    TStringList list;
    kboCodeCompletion(*Report, expression, list);
    const int i = list.IndexOf(text);
    // The object slot of an entry holds the ck constant itself, cast to a pointer, so it is cast
    // back and must not be dereferenced. A text that is not listed gives -1.
    return i < 0 ? -1 : int(reinterpret_cast<intptr_t>(list.GetObject(i)));
  }

  TkboReport* Report = nullptr;
};

TEST_F(CodeCompletionTest, AnEmptyExpressionListsEveryObjectWithItsClass) {
  EXPECT_EQ(Complete(QString()), (QStringList{QStringLiteral("Page1 : TkboReportPage"),
                                              QStringLiteral("MasterData1 : TkboMasterData"),
                                              QStringLiteral("Memo1 : TkboMemoView")}));
  // Blanks are one part that names nothing.
  EXPECT_EQ(Complete(QStringLiteral("  ")), QStringList{QStringLiteral("untouched")});
}

TEST_F(CodeCompletionTest, MembersOfTheClassTheExpressionDenotes) {
  const QStringList memo = Complete(QStringLiteral("Memo1"));
  EXPECT_TRUE(memo.contains(u"Text: String")) << memo.join(u'|').toStdString();
  EXPECT_TRUE(memo.contains(u"Font: TFont"));
  EXPECT_FALSE(memo.contains(u"untouched"));
  // Sorted by text, each once.
  QStringList sorted = memo;
  sorted.sort(Qt::CaseInsensitive);
  sorted.removeDuplicates();
  // One comparison covers order and duplicates, since a repeated text would make memo longer than
  // its cleaned copy.
  EXPECT_EQ(memo, sorted);
  EXPECT_EQ(Kind(QStringLiteral("Memo1"), QStringLiteral("Text: String")), ckProperty);
  // A member's class goes on: the font's members, case and blanks aside.
  const QStringList font = Complete(QStringLiteral(" memo1 . Font "));
  EXPECT_TRUE(font.contains(u"Size: Integer")) << font.join(u'|').toStdString();
  EXPECT_FALSE(font.contains(u"Text: String"));
}

TEST_F(CodeCompletionTest, ReportEngineAndOutlineWhateverTheirCase) {
  const QStringList report = Complete(QStringLiteral("REPORT"));
  EXPECT_EQ(report, Complete(QStringLiteral("Report")));
  EXPECT_TRUE(report.contains(u"ScriptText: TStrings")) << report.join(u'|').toStdString();
  for (const char* name : {"engine", "OUTLINE"}) {
    const QStringList members = Complete(QLatin1String(name));
    EXPECT_FALSE(members.contains(u"untouched")) << name;
    // The marker's absence alone would also pass for a list that was cleared and left empty.
    EXPECT_FALSE(members.isEmpty()) << name;
  }
}

TEST_F(CodeCompletionTest, KindsFollowTheDeclarations) {
  const QStringList members = Complete(QStringLiteral("Report"));
  for (const QString& text : members) {
    const int kind = Kind(QStringLiteral("Report"), text);
    // The range check needs ckOther to be the lowest and ckFunction the highest of the ck
    // constants.
    EXPECT_GE(kind, ckOther) << text.toStdString();
    EXPECT_LE(kind, ckFunction) << text.toStdString();
    for (const char* keyword : {"property ", "procedure ", "function "})
      EXPECT_FALSE(text.startsWith(QLatin1String(keyword))) << text.toStdString();
  }
  EXPECT_TRUE(members.contains(u"Clear")) << members.join(u'|').toStdString();
  EXPECT_EQ(Kind(QStringLiteral("Report"), QStringLiteral("Clear")), ckProcedure);
}

TEST_F(CodeCompletionTest, AnUnknownNameOrMemberLeavesTheList) {
  // The cases are an unknown first name, an unknown member of a known object, a further part after
  // a String member, a known member name after an unknown object, and an empty part between two
  // dots.
  for (const char* expression :
       {"Nothing", "Memo1.Nothing", "Memo1.Text.Length", "Nothing.Font", "Memo1..Font"})
    EXPECT_EQ(Complete(QLatin1String(expression)), QStringList{QStringLiteral("untouched")}) << expression;
}

}  // namespace
