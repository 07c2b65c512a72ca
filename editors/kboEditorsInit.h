// Start-up and shut-down of the designer's editor dialogs, the top library:
// one InitEditors starts every layer beneath it (design tools, designer,
// preview, engine, barcode) and installs the dialogs' openers.
#pragma once

namespace kbo {
void InitEditors();
void DoneEditors();
}  // namespace kbo
