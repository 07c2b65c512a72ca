// The hidden window in which dialog controls live while no dialog page holds
// them: made on first use, emptied and freed at the model's shut-down.
#pragma once

#include <QWidget>

class TParentForm : public QWidget {
 public:
  TParentForm();
};

// The one hidden form, made on the first call.
TParentForm* kboParentForm();
// Takes every widget off the hidden form (their controls still own them).
void kboDetachParentFormControls();
// Detaches the widgets and frees the form, when it was made.
void kboFreeParentForm();
