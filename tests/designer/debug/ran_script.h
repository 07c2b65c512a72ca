// A script with the library's registrations that has run Text, so that its
// variables hold what the text gave them: what the watch list and the
// evaluate window read in the tests.
#pragma once

#include <gtest/gtest.h>

#include "platform/kernel/kboStringList.h"
#include "script/core/zq_iinterpreter.h"

inline kbo::Owned<TzqScript> RanScript(const QString& text) {
  kbo::Owned<TzqScript> script = kbo::MakeOwned<TzqScript>(nullptr);
  script->AddRTTI();
  TStringList lines;
  lines.SetText(text);
  script->SetLines(&lines);
  EXPECT_TRUE(script->Run()) << script->ErrorMsg.toStdString();
  return script;
}
