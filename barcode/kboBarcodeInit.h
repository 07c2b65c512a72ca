// Start-up and shut-down of the barcode layer, after the pages layer below
// it (its start-up starts that first, its shut-down ends it last): installs
// the one-dimensional generator as the document model's barcode factory and
// registers its class.
#pragma once

namespace kbo {
void InitBarcode();
void DoneBarcode();
}  // namespace kbo
