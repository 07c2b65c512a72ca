// The paper and bin tables of the printer layer. Paper ids follow the Windows
// paper numbering (1 Letter, 9 A4, 11 A5 ...); 256 is a custom size. Sizes
// are in tenths of a millimetre in the tables and in millimetres outside.
#pragma once

#include <QString>
#include <span>

constexpr int kboCustomPaper = 256;
constexpr int kboDefaultPaper = 9;  // A4
constexpr int kboAutoBin = 7;

struct TkboPaperInfo {
  int Id;
  int Width;   // tenths of a millimetre
  int Height;  // tenths of a millimetre
};

struct TkboBinInfo {
  const char* Name;
  int Id;
};

// The 67 paper sizes (ids 1..47, 50..68 and 70), in table order.
std::span<const TkboPaperInfo> kboPaperSizes();
// The 67 paper names a system printer lists, for the ids 1..67 in order
// (48 and 49 are reserved names without a size).
std::span<const char* const> kboPaperNames();
// The name of paper Id of the size table, as a system printer shows it;
// empty for an id the table doesn't hold.
QString kboPaperSizeName(int id);
// The bins a system printer lists after its default entry.
std::span<const TkboBinInfo> kboBins();

// The size of paper Id in millimetres (portrait); false for an id without a
// size (48, 49, 69, 256 ...), leaving Width and Height untouched.
bool kboGetPaperDimensions(int id, double& width, double& height);
