// Start-up and shut-down of the engine layer, after the pages layer below it
// (its start-up starts that first, its shut-down ends it last): installs the
// report engine as the factory the document model makes its engines with.
#pragma once

namespace kbo {
void InitEngine();
void DoneEngine();
}  // namespace kbo
