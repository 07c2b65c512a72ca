/*
 * Keeps one colour table for the whole program and turns points into table entries and colours
 * into captions. The selectors read the table by the index computed here, so the cell geometry
 * must agree with what they paint. Adding a colour changes the table in place, and the next
 * selector painted shows it.
 */
#include "designer/controls/kboColorTable.h"

#include <algorithm>

namespace {

constexpr TkboColorTable InitialTable = {
    clNone,     0x00FFFFFF, 0x00000000, 0x00000080, 0x00008000, 0x00008080, 0x00800000, 0x00800080,  //
    0x00808080, 0x00C0C0C0, 0x00808000, 0x000000FF, 0x0000FF00, 0x0000FFFF, 0x00FF0000, 0x00FF00FF,  //
    0x00CCCCCC, 0x00E4E4E4, 0x00FFFF00, 0x0000CCFF, 0x0000CC98, 0x0098FFFF, 0x00FFCC00, 0x00FF98CC,  //
    0x00D8D8D8, 0x00F0F0F0, 0x00FFFFDC, 0x00CAE4FF, 0x00CCFFCC, 0x00CCFFFF, 0x00FFF4CC, 0x00CC98FF,  //
    clBtnFace,  0x0046DAFF, 0x009BEBFF, 0x0000A47B, 0x00FDBD97, 0x00FED3BA, 0x006ACFFF, 0x00FFF4CC,  //
    clBtnFace,  clBtnFace,  clBtnFace,  clBtnFace,  clBtnFace,  clBtnFace,  clBtnFace,  clBtnFace,
};

// Custom colours go into a free place from here on; the last row is theirs.
constexpr int FirstFreePlace = 38;
constexpr int CustomRow = 40;

constexpr int CellSize = 18;
constexpr int CellOrigin = 5;
constexpr int LineHeight = 16;

}  // namespace

TkboColorTable& kboColorTable() {
  static TkboColorTable table = InitialTable;
  return table;
}

void kboResetColorTable() { kboColorTable() = InitialTable; }

void kboAddCustomColor(TColor color) {
  TkboColorTable& table = kboColorTable();
  // A colour already present changes nothing. That covers clBtnFace too, which index 32 holds from
  // the start.
  if (std::find(table.begin(), table.end(), color) != table.end()) return;
  // clBtnFace marks a free place. Starting past index 32 keeps that fixed entry from being
  // overwritten; in the initial table the first hit is index 40.
  const auto free = std::find(table.begin() + FirstFreePlace, table.end(), clBtnFace);
  if (free != table.end()) {
    *free = color;
    return;
  }
  // The rotation brings the entry at 40 to the end, where the new colour overwrites it.
  std::rotate(table.begin() + CustomRow, table.begin() + CustomRow + 1, table.end());
  table.back() = color;
}

int kboColorSelectorIndex(int x, int y) {
  const int column = std::clamp((x - CellOrigin) / CellSize, 0, kboColorColumns - 1);
  // Point (30, 50) gives column 25 / 18 = 1 and row 45 / 18 = 2, so index 17. From y = 113 the row
  // is 6 and the result -1, whatever x is.
  const int row = std::max((y - CellOrigin) / CellSize, 0);
  return row < kboColorRows ? row * kboColorColumns + column : -1;
}

int kboLineStyleAt(int y) { return std::clamp((y - CellOrigin) / LineHeight, 0, 5); }

QString kboColorCaption(TColor color) {
  const QString name = ColorToString(color);
  if (name.size() > 2 && name.startsWith(QLatin1String("cl"))) return name.mid(2);
  // "$00FF8000" becomes "$FF8000".
  if (name.size() > 3 && name.startsWith(QLatin1String("$00"))) return u'$' + name.mid(3);
  return name;
}
