// The colours of every colour selector of the program, 6 rows of 8: five
// fixed rows and a last row of places for custom colours, which keep what
// the user added until the program ends.
#pragma once

#include <array>

#include "platform/graphics/kboGraphics.h"

constexpr int kboColorColumns = 8;
constexpr int kboColorRows = 6;
using TkboColorTable = std::array<TColor, kboColorColumns * kboColorRows>;

TkboColorTable& kboColorTable();
// Puts the table back as the program starts with it.
void kboResetColorTable();
// A colour not yet in the table takes the first free custom place; with
// none free the custom row moves one place left and the colour goes last.
void kboAddCustomColor(TColor color);

// The table's entry at a point of the colour selector; -1 on the "Other..."
// button below the cells.
int kboColorSelectorIndex(int x, int y);
// The line style (0 .. 5) at a height of the line selector or the frame
// editor's style list.
int kboLineStyleAt(int y);

// The name the colour box writes beside its swatch: a named colour without
// its "cl", another as hexadecimal without the two leading zeros.
QString kboColorCaption(TColor color);
