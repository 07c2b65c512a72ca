/*
 * Ties the set-up of type registrations and the canvas to its tear-down through one layer object.
 */
#include "platform/kboPlatformInit.h"

#include "platform/graphics/kboPicture.h"
#include "platform/kernel/kboLayerStartup.h"
#include "platform/kernel/kboStringList.h"

namespace kbo {

namespace {

void StartPlatform() {
  RegisterEventTypes({"TNotifyEvent"});
  RegisterClass(TStringList::StaticClassInfo());
  RegisterClass(TWideStrings::StaticClassInfo());
  InitCanvas();
}

// Runs in the reverse order of StartPlatform, so the canvas goes while both classes are still
// registered.
void StopPlatform() {
  DoneCanvas();
  UnRegisterClass(TWideStrings::StaticClassInfo());
  UnRegisterClass(TStringList::StaticClassInfo());
}

TkboLayerStartup PlatformLayer(StartPlatform, StopPlatform);

}  // namespace

void InitPlatform() { PlatformLayer.Init(); }
void DonePlatform() { PlatformLayer.Done(); }

}  // namespace kbo
