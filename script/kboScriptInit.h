// Start-up and shut-down of the script engine's library: the platform first;
// shut-down in reverse.
#pragma once

namespace kbo {
void InitScript();
void DoneScript();
}  // namespace kbo
