// Routes the Qt events of a control's widget to the control's events.
#pragma once

class QWidget;
class TControl;

// Installs the router as a child of Widget, so that it ends with it.
void kboRouteControlEvents(TControl* control, QWidget* widget);
