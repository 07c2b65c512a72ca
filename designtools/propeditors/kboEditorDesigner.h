// What the designer's property editors need of the designer window they
// serve: the window itself and its unit.
#pragma once

#include "preview/dialogs/kboPreviewPageSettings.h"

class TkboDesignerForm;
class TkboPropertyEditor;

// The designer window of the editor; null when the editor serves another
// designer (or none).
TkboDesignerForm* kboEditorForm(const TkboPropertyEditor& editor);
// The window's unit; pixels for any other designer, whose lengths are shown
// as they are held.
TkboDesignerUnits kboEditorUnits(const TkboPropertyEditor& editor);
