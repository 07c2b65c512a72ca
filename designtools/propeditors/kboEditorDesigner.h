// What the designer's property editors need of the designer they serve: its
// services and its unit.
#pragma once

#include "preview/dialogs/kboPreviewPageSettings.h"

class TkboDesignerServices;
class TkboPropertyEditor;

// The services of the editor's designer; null when the editor serves a
// designer without them (or none).
TkboDesignerServices* kboEditorServices(const TkboPropertyEditor& editor);
// The designer's unit; pixels for any other designer, whose lengths are shown
// as they are held.
TkboDesignerUnits kboEditorUnits(const TkboPropertyEditor& editor);
