// Start-up and shut-down of the designer's tools (inspector, trees, code
// editor, watch and evaluate windows), after the designer layer below them.
#pragma once

namespace kbo {
void InitDesignTools();
void DoneDesignTools();
}  // namespace kbo
