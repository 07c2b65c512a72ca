#include "platform/kboPlatformInit.h"

namespace kbo {

void InitPlatform() {}

void DonePlatform() {}

}  // namespace kbo
