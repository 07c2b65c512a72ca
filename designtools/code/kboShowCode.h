// Taking the user to an event handler in the designer's code page.
#pragma once

class TkboCustomDesigner;

// A handler's empty body is the third line after its heading.
constexpr int kboHandlerBodyOffset = 3;

// Shows the code page of the designer's window with the caret at Column of
// Line (both from 1); a line of 0 leaves the caret where it is.
void kboShowCodeAt(TkboCustomDesigner& designer, int column, int line);
