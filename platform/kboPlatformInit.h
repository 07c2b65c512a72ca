// Start-up and shut-down of the platform layer; the programs and the test
// mains call these first and last.
#pragma once

namespace kbo {
void InitPlatform();
void DonePlatform();
}  // namespace kbo
