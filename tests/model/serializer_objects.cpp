/*
 * Registers the properties of the two test classes: inherited ones are published by name, own ones
 * are bound to a getter and a setter.
 */
#include "tests/model/serializer_objects.h"

#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TSerMemo, c) {
  c.publish("Left");
  c.publish("Top");
  c.publish("Width");
  c.publish("Height");
  c.publish("Font");
  c.publish("ParentFont");
  // The default equals the field's initializer.
  c.prop("Flag", &TSerMemo::FFlag, &TSerMemo::FFlag).def(true);
  c.prop("Kind", &TSerMemo::FKind, &TSerMemo::FKind).def(skOne);
  c.prop("Caption", &TSerMemo::FCaption, &TSerMemo::FCaption);
  c.prop("Buddy", &TSerMemo::FBuddy, &TSerMemo::FBuddy);
  c.prop("Lines", &TSerMemo::Lines, &TSerMemo::FLines);
}
KBO_CLASS_INFO(TSerBand, c) {
  c.publish("Left");
  c.publish("Top");
}
