/*
 * Checks the captions, flags and answers of the message helpers, and how the common error handler
 * picks between silence, an exception and a box according to the report's engine options.
 */
#include <gtest/gtest.h>

#include "model/report/kboEngineOptions.h"
#include "model/report/kboReport.h"
#include "model/util/kboMessages.h"
#include "platform/kernel/kboException.h"
#include "platform/ui/kboDialogs.h"

TEST(Messages, BoxesCarryTheirCaptionsAndIcons) {
  TestDialogService dialogs;
  // One answer for each box in order; the confirmation comes second and so returns IDYES.
  dialogs.Answers = {IDOK, IDYES, IDOK};
  kboErrorMsg("");
  EXPECT_EQ(kboConfirmMsg("Save?", MB_YESNOCANCEL), IDYES);
  kboInfoMsg("Done");
  ASSERT_EQ(dialogs.Messages.size(), 3u);
  struct Expected {
    const char *Text, *Caption;
    int Flags;
  };
  // 3 is the caller's MB_YESNOCANCEL and 32 the question icon that the helper adds to it.
  const Expected expected[] = {{"", "Error", 16}, {"Save?", "Confirm", 3 + 32}, {"Done", "Information", 64}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(dialogs.Messages[i].Text, expected[i].Text);
    EXPECT_EQ(dialogs.Messages[i].Caption, expected[i].Caption);
    EXPECT_EQ(dialogs.Messages[i].Flags, expected[i].Flags);
  }
}

TEST(Messages, CommonErrorHandlerFollowsTheSilentMode) {
  TestDialogService dialogs;
  auto* report = kbo::Create<TkboReport>(nullptr);
  report->EngineOptions()->SetNewSilentMode(simSilent);
  kboCommonErrorHandler(report, "quiet");
  EXPECT_TRUE(dialogs.Messages.empty());

  report->EngineOptions()->SetNewSilentMode(simReThrow);
  try {
    kboCommonErrorHandler(report, "raised");
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "raised");
  }
  EXPECT_TRUE(dialogs.Messages.empty());
  // Rethrowing does not count as silent mode, although no box was shown.
  EXPECT_FALSE(report->EngineOptions()->SilentMode());

  report->EngineOptions()->SetSilentMode(false);
  kboCommonErrorHandler(report, "shown");
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_EQ(dialogs.Messages[0].Text, "shown");
  EXPECT_EQ(dialogs.Messages[0].Flags, MB_ICONERROR);
  // Created without an owner, so the test frees it.
  TObject::Free(report);
}
