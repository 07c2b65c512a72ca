/*
 * Holds the single definition of the preview window factory pointer.
 */
#include "model/bases/kboCustomPreviewForm.h"

TkboPreviewFormClass kboPreviewFormClass = nullptr;
