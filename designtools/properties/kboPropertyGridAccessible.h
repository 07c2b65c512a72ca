// The inspector's grid to assistive technology: a table of rows, each an
// accessible child named by its property, with its value as value and
// description, its screen rectangle and whether it is the current row.
#pragma once

class TkboObjectInspector;

// Installs the accessibility factory of the grid (once).
void kboInstallInspectorAccessibility();
// Tells assistive technology that the rows or their values changed, or
// which row became current.
void kboNotifyInspectorRows(TkboObjectInspector& inspector);
void kboNotifyInspectorFocus(TkboObjectInspector& inspector);
