// The designer's property editors in the property-editor registry, and the
// properties the inspector does not show.
#pragma once

// Adds the editors, then hides the properties; Unregister takes both back.
void kboRegisterPropertyEditors();
void kboUnregisterPropertyEditors();
