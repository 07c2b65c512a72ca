// How values of the script read in the watch list and the evaluate window.
#include <gtest/gtest.h>

#include "designer/debug/kboValueText.h"
#include "platform/kernel/kboStringList.h"
#include "platform/values/kboVariant.h"
#include "script/core/zq_iinterpreter.h"
#include "tests/designer/debug/ran_script.h"

namespace {

TEST(ValueTextTest, BooleansStringsNullAndTheRest) {
  const struct {
    Variant Value;
    const char* Text;
  } cases[] = {
      {Variant(true), "True"},       {Variant(false), "False"},
      {Variant::MakeNull(), "Null"}, {Variant("abc"), "'abc'"},
      {Variant(QString()), "''"},    {Variant(3), "3"},
      {Variant(2.5), "2.5"},         {Variant(), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(kboValueText(c.Value), QLatin1String(c.Text)) << c.Text;
}

TEST(ValueTextTest, ExpressionsOfTheScript) {
  const kbo::Owned<TzqScript> script =
      RanScript(QStringLiteral("var S: String;\nbegin\n  S := 'abc';\nend."));
  EXPECT_EQ(kboEvaluateText(*script, QStringLiteral("S")), "'abc'");
  EXPECT_EQ(kboEvaluateText(*script, QStringLiteral("1+2")), "3");
  EXPECT_EQ(kboEvaluateText(*script, QStringLiteral("1 < 2")), "True");
  // A text that does not compile shows its error quoted, as a string.
  const QString error = kboEvaluateText(*script, QStringLiteral("1 +"));
  EXPECT_TRUE(error.startsWith(u'\'') && error.endsWith(u'\'') && error.size() > 2) << error.toStdString();
  // A call that fails says why and returns.
  EXPECT_FALSE(kboEvaluateText(*script, QStringLiteral("1 div 0")).isEmpty());
}

}  // namespace
