// Start-up and shut-down of the report document layer: the built-in text
// tables. The programs and the test mains call these after the platform's.
#pragma once

namespace kbo {
void InitModel();
void DoneModel();
}  // namespace kbo
