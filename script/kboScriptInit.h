// Start-up and shut-down of the script engine's library: the platform first,
// then the built-in message texts; shut-down empties the texts and the
// language registry, then ends the platform.
#pragma once

namespace kbo {
void InitScript();
void DoneScript();
}  // namespace kbo
