// The standard drawing objects and the "Draw" and "Other" categories in the
// object registry, for the designer's object tool bar.
#pragma once

void kboRegisterStandardObjects();
// Takes out what kboRegisterStandardObjects put in; the classes stay
// registered for loading by name, which the model owns.
void kboUnregisterStandardObjects();
