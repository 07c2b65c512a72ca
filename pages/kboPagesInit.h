// Start-up and shut-down of the pages layer (subsystem 2), in the order of
// the original units' initialisations: lmf4, then kboCompat.
#pragma once

namespace kbo {
void InitPages();
void DonePages();
}  // namespace kbo
