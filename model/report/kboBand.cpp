#include "model/report/kboBand.h"

#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboBand, c) {}

KBO_CLASS_INFO(TkboNullBand, c) {}
