// Start-up and shut-down of the report document layer: the platform first,
// then the built-in text tables; shut-down in reverse.
#pragma once

namespace kbo {
void InitModel();
void DoneModel();
}  // namespace kbo
