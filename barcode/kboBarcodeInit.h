// Start-up and shut-down of the barcode layer, after the pages layer below
// it (its start-up starts that first, its shut-down ends it last): installs
// the one-dimensional generator as the document model's barcode factory and
// registers its class; registers the two-dimensional barcode object and the
// script modules of both.
#pragma once

namespace kbo {
void InitBarcode();
void DoneBarcode();
}  // namespace kbo
