// The target a libFuzzer program runs, chosen by its name at start-up.
#pragma once

#include "fuzz/kboFuzz.h"

namespace kbofuzz {

const TTarget& ChosenTarget();

}  // namespace kbofuzz
