// The designer window's factory, for the layer's start-up to install in
// kboDesignerClass without reaching the window's own header.
#pragma once

class QWidget;
class TkboCustomDesigner;
class TkboReport;

TkboCustomDesigner* kboCreateDesignerWindow(QWidget* owner, TkboReport* report, bool previewDesigner);
