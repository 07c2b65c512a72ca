// The component editors the design tools give the report objects, entered
// into the component-editor registry at start-up and taken out at shut-down.
#pragma once

void kboRegisterComponentEditors();
void kboUnregisterComponentEditors();
