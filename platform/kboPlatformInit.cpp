#include "platform/kboPlatformInit.h"

#include "platform/kboPicture.h"

namespace kbo {

void InitPlatform() { InitCanvas(); }

void DonePlatform() { DoneCanvas(); }

}  // namespace kbo
