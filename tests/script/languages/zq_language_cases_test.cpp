// The languages as whole programs: every case of tests/data/script prints
// what it says, or fails to compile where and how it says.
#include "tests/script/languages/zq_language_cases.h"

namespace {

TEST_F(ZqLanguages, EveryCaseGivesItsOutcome) {
  const std::vector<ZqLanguageCase> cases = zqLanguageCases();
  ASSERT_FALSE(cases.empty());
  for (const ZqLanguageCase& c : cases) {
    SCOPED_TRACE(c.Language.toStdString() + ": " + c.Name.toStdString());
    const ZqRunResult r = Run(c.Language, c.Source);
    EXPECT_EQ(r.Kind, c.Kind) << r.ErrorPos.toStdString() << " " << r.ErrorMsg.toStdString();
    switch (c.Kind) {
      case ZqLanguageCase::Output:
        EXPECT_EQ(r.Printed.join(QLatin1String(" / ")).toStdString(),
                  c.Printed.join(QLatin1String(" / ")).toStdString());
        break;
      case ZqLanguageCase::CompileError:
        EXPECT_EQ((r.ErrorPos + QLatin1Char(' ') + r.ErrorMsg).toStdString(),
                  (c.ErrorPos + QLatin1Char(' ') + c.ErrorMsg).toStdString());
        break;
      case ZqLanguageCase::RunError:
        EXPECT_FALSE(r.ErrorMsg.isEmpty());
        break;
    }
  }
}

}  // namespace
