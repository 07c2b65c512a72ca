/*
 * Publishes the stretch mode, its default matching the field's initial value.
 */
#include "model/objects/kboStretcheable.h"

#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboStretcheable, c) {
  c.prop("StretchMode", &TkboStretcheable::StretchMode, &TkboStretcheable::SetStretchMode).def(smDontStretch);
}
