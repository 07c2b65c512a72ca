#include "preview/control/kboPreviewSearch.h"

bool kboSearchFound = false;
TRect kboSearchFoundRect;
