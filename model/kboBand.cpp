/*
 * Defines the class information of two band classes, with no properties added.
 */
#include "model/kboBand.h"

#include "platform/kboClassBuilder.h"

KBO_CLASS_INFO(TkboBand, c) {}

KBO_CLASS_INFO(TkboNullBand, c) {}
