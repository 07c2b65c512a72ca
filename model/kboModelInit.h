// Start-up and shut-down of the report document layer: the script engine's
// library (and with it the platform) first, then the built-in text tables,
// the base property editors and the built-in views; then the library's own
// globals in this order: the global lock, the process-wide dataset list, the
// shared variables, the cursors crHand, crZoom, crFormat and crPencil, the classes
// templates name, the script's error texts and the older format's hooks.
// Shut-down goes in reverse; programs free their reports before it.
#pragma once

#include "platform/ui/kboCursors.h"

// The cursors the library enters in the cursor table at start-up.
constexpr TCursor crHand = 150;
constexpr TCursor crZoom = 151;
constexpr TCursor crFormat = 152;
// The designer's pencil, shown while a line is being inserted.
constexpr TCursor crPencil = 11;

namespace kbo {
void InitModel();
void DoneModel();
}  // namespace kbo
