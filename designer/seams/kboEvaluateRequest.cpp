/*
 * Supplies the class information of the evaluate request, publishing no properties.
 */
#include "designer/seams/kboEvaluateRequest.h"

#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboEvaluateRequest, c) {}
