// The text a view's field binding stands for, as a memo would hold it to
// print the same: [Data set."Field"].
#pragma once

#include <QString>

class TkboView;

// Empty when the view is bound to no field.
QString kboBindingText(const TkboView& view);
