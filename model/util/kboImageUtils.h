// Cutting tool-bar image strips into image lists, and the greyed look of
// disabled glyphs.
#pragma once

#include <QImage>

class TImageList;

// Cuts Strip into Width x Height cells, left to right and row by row, and adds
// each to List. A strip without alpha channel marks its background by colour:
// the colour of a cell's bottom-left pixel becomes transparent in that cell.
// With DisabledList, each cell is also greyed and added there.
void kboCutImageStrip(const QImage& strip, int width, int height, TImageList& list,
                      TImageList* disabledList = nullptr);
// Every pixel (r, g, b) becomes the grey v = Round(((r + g + b) div 3) / 3) + 150,
// at most 255; alpha is kept.
void kboGreyBitmap(QImage& bitmap);
