// A main window's saved layout of its docks and tool bars, checked before
// the window restores it: Qt reads whatever the bytes say and crashes on some
// it never writes. Only the layout a main window writes passes: its markers,
// counts within a few dozen, nesting a few levels deep, dock areas and
// orientations Qt knows, sizes within what a widget can have, every dock
// and tool bar named once and by a name the window has, both sections and
// nothing after. A floating window's frame is no larger than a screen, and
// a tool bar saved floating is not restored.
#pragma once

#include <QByteArray>

class QMainWindow;

bool kboDockLayoutFits(const QByteArray& layout, const QMainWindow& window);
