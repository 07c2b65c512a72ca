// Start-up and shut-down of the report document layer: the script engine's
// library (and with it the platform) first, then the built-in text tables,
// the process-wide dataset list and the base property editors; shut-down in
// reverse.
#pragma once

namespace kbo {
void InitModel();
void DoneModel();
}  // namespace kbo
