// Start-up and shut-down of the pages layer, after the layers below it (its
// start-up starts them first, its shut-down ends them last): lmf4, then
// kboCompat, then the text layout, whose factory and shared instance it
// installs for the report model. Its shut-down also frees the printer list
// and the printer backend.
#pragma once

namespace kbo {
void InitPages();
void DonePages();
}  // namespace kbo
