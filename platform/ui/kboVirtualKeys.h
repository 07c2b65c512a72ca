// Key codes as scripts see them: the component library's virtual-key numbers
// (VK_RETURN 13, VK_ESCAPE 27, 'A' 65...), not Qt's key codes, so that a
// script that tests for 13 works whatever the toolkit.
#pragma once

// The numbers the library's key handlers test by name.
constexpr int VK_RETURN = 13;
constexpr int VK_ESCAPE = 27;
constexpr int VK_F1 = 112;

// The virtual-key number of a Qt key; 0 for a key that has none.
int kboQtKeyToVirtualKey(int qtKey);
// The Qt key of a virtual-key number; Qt::Key_unknown for a number that has none.
int kboVirtualKeyToQtKey(int virtualKey);
