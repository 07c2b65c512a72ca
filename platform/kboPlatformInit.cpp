#include "platform/kboPlatformInit.h"

#include "platform/graphics/kboPicture.h"
#include "platform/kernel/kboStringList.h"

namespace kbo {

void InitPlatform() {
  RegisterClass(TStringList::StaticClassInfo());
  RegisterClass(TWideStrings::StaticClassInfo());
  InitCanvas();
}

void DonePlatform() {
  DoneCanvas();
  UnRegisterClass(TWideStrings::StaticClassInfo());
  UnRegisterClass(TStringList::StaticClassInfo());
}

}  // namespace kbo
