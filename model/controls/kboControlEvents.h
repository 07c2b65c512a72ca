// Routes the Qt events of a control's widget to the control's events.
#pragma once

class QObject;
class QWidget;
class TControl;

// Installs the router as a child of Widget, so that it ends with it.
QObject* kboRouteControlEvents(TControl* control, QWidget* widget);
