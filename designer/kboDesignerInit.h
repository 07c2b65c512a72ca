// Start-up and shut-down of the designer layer. Its start-up starts the
// preview, engine and barcode layers below it; its shut-down ends them last.
#pragma once

namespace kbo {
void InitDesigner();
void DoneDesigner();
}  // namespace kbo
