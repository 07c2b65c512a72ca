// Start-up and shut-down of the preview layer, after the pages layer below
// it (its start-up starts that first, its shut-down ends it last).
#pragma once

namespace kbo {
void InitPreview();
void DonePreview();
}  // namespace kbo
