// Key codes as scripts see them: the component library's virtual-key numbers
// (VK_RETURN 13, VK_ESCAPE 27, 'A' 65...), not Qt's key codes, so that a
// script that tests for 13 works whatever the toolkit.
#pragma once

// The numbers the library's key handlers test by name.
constexpr int VK_BACK = 8;
constexpr int VK_TAB = 9;
constexpr int VK_RETURN = 13;
constexpr int VK_ESCAPE = 27;
constexpr int VK_SPACE = 32;
constexpr int VK_PRIOR = 33;
constexpr int VK_NEXT = 34;
constexpr int VK_END = 35;
constexpr int VK_HOME = 36;
constexpr int VK_LEFT = 37;
constexpr int VK_UP = 38;
constexpr int VK_RIGHT = 39;
constexpr int VK_DOWN = 40;
constexpr int VK_INSERT = 45;
constexpr int VK_DELETE = 46;
constexpr int VK_F1 = 112;
constexpr int VK_F2 = 113;

// The virtual-key number of a Qt key; 0 for a key that has none.
int kboQtKeyToVirtualKey(int qtKey);
// The Qt key of a virtual-key number; Qt::Key_unknown for a number that has none.
int kboVirtualKeyToQtKey(int virtualKey);
