// Module patterns of the symbologies.
#include <gtest/gtest.h>

#include "barcode/linear/kboBarcod.h"

TEST(BarcodePattern, Placeholder) {}
