/*
 * Translates key codes both ways between Qt and the virtual-key numbers. Each direction first
 * handles the ranges that need no table: digits and capital letters pass unchanged, and F1 to F24
 * move as a block. What remains goes through one shared table.
 */
#include "platform/ui/kboVirtualKeys.h"

#include <Qt>
#include <utility>

namespace {

// Keys whose numbers differ between the two; letters and digits are equal.
// Where several Qt keys share a number, the first is the one it maps back to.
constexpr std::pair<int, int> KeyTable[] = {
    {Qt::Key_Backspace, 8},     {Qt::Key_Tab, 9},          {Qt::Key_Backtab, 9},
    {Qt::Key_Clear, 12},        {Qt::Key_Return, 13},      {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16},        {Qt::Key_Control, 17},     {Qt::Key_Alt, 18},
    {Qt::Key_Pause, 19},        {Qt::Key_CapsLock, 20},    {Qt::Key_Escape, 27},
    {Qt::Key_Space, 32},        {Qt::Key_PageUp, 33},      {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},          {Qt::Key_Home, 36},        {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},           {Qt::Key_Right, 39},       {Qt::Key_Down, 40},
    {Qt::Key_Print, 44},        {Qt::Key_Insert, 45},      {Qt::Key_Delete, 46},
    {Qt::Key_Help, 47},         {Qt::Key_Meta, 91},        {Qt::Key_Menu, 93},
    {Qt::Key_NumLock, 144},     {Qt::Key_ScrollLock, 145}, {Qt::Key_Semicolon, 186},
    {Qt::Key_Equal, 187},       {Qt::Key_Comma, 188},      {Qt::Key_Minus, 189},
    {Qt::Key_Period, 190},      {Qt::Key_Slash, 191},      {Qt::Key_QuoteLeft, 192},
    {Qt::Key_BracketLeft, 219}, {Qt::Key_Backslash, 220},  {Qt::Key_BracketRight, 221},
    {Qt::Key_Apostrophe, 222},
};

// Searches the table from the top in either direction and stops at the first match, so row order
// matters: Tab and Backtab both give 9, but 9 gives Tab.
int Lookup(int key, bool fromQt, int none) {
  for (const auto& [qt, vk] : KeyTable)
    if ((fromQt ? qt : vk) == key) return fromQt ? vk : qt;
  return none;
}

}  // namespace

int kboQtKeyToVirtualKey(int qtKey) {
  if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) return qtKey;
  // Both sides number the function keys in sequence, so F5 becomes 112 + 4 = 116.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return VK_F1 + (qtKey - Qt::Key_F1);
  return Lookup(qtKey, true, 0);
}

int kboVirtualKeyToQtKey(int virtualKey) {
  if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z')) return virtualKey;
  if (virtualKey >= VK_F1 && virtualKey < VK_F1 + 24) return Qt::Key_F1 + (virtualKey - VK_F1);
  // The fallback differs from the other direction because 0 means "none" only among virtual-key
  // numbers.
  return Lookup(virtualKey, false, Qt::Key_unknown);
}
