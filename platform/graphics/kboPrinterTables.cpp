/*
 * Holds constant tables of paper sizes, paper names and paper bins, hands them out as read-only
 * spans, and answers two lookups by paper id. The size and name tables both have 67 entries but
 * are not parallel: sizes carry their id and skip 48, 49 and 69, while a name's id is its position
 * plus one. Index 47 is therefore id 50 among the sizes but id 48 among the names. Pair the two
 * through the id, never through a shared index.
 */
#include "platform/graphics/kboPrinterTables.h"

#include <array>

namespace {

// Each row is id, width, height, in tenths of a millimetre: {9, 2100, 2970} is 210 x 297 mm.
// Different ids may share dimensions (9, 10 and 55), so a size alone does not identify a paper.
constexpr std::array<TkboPaperInfo, 67> PaperSizes{{
    {1, 2159, 2794},   {2, 2159, 2794},  {3, 2794, 4318},  {4, 4318, 2794},  {5, 2159, 3556},
    {6, 1397, 2159},   {7, 1842, 2667},  {8, 2970, 4200},  {9, 2100, 2970},  {10, 2100, 2970},
    {11, 1480, 2100},  {12, 2500, 3540}, {13, 1820, 2570}, {14, 2159, 3302}, {15, 2150, 2750},
    {16, 2540, 3556},  {17, 2794, 4318}, {18, 2159, 2794}, {19, 984, 2254},  {20, 1048, 2413},
    {21, 1143, 2635},  {22, 1207, 2794}, {23, 1270, 2921}, {24, 4318, 5588}, {25, 5588, 8636},
    {26, 8636, 11176}, {27, 1100, 2200}, {28, 1620, 2290}, {29, 3240, 4580}, {30, 2290, 3240},
    {31, 1140, 1620},  {32, 1140, 2290}, {33, 2500, 3530}, {34, 1760, 2500}, {35, 1760, 1250},
    {36, 1100, 2300},  {37, 984, 1905},  {38, 920, 1651},  {39, 3778, 2794}, {40, 2159, 3048},
    {41, 2159, 3302},  {42, 2500, 3530}, {43, 1000, 1480}, {44, 2286, 2794}, {45, 2540, 2794},
    {46, 3810, 2794},  {47, 2200, 2200}, {50, 2355, 3048}, {51, 2355, 3810}, {52, 2969, 4572},
    {53, 2354, 3223},  {54, 2101, 2794}, {55, 2100, 2970}, {56, 2355, 3048}, {57, 2270, 3560},
    {58, 3050, 4870},  {59, 2159, 3223}, {60, 2100, 3300}, {61, 1480, 2100}, {62, 1820, 2570},
    {63, 3220, 4450},  {64, 1740, 2350}, {65, 2010, 2760}, {66, 4200, 5940}, {67, 2970, 4200},
    {68, 3220, 4450},  {70, 1050, 1480},
}};

// Order matters, as the id is implied by position. The two reserved entries fill ids 48 and 49;
// removing them would shift every later name.
constexpr std::array<const char*, 67> PaperNames{
    "Letter 8 1/2 x 11 in",
    "Letter Small 8 1/2 x 11 in",
    "Tabloid 11 x 17 in",
    "Ledger 17 x 11 in",
    "Legal 8 1/2 x 14 in",
    "Statement 5 1/2 x 8 1/2 in",
    "Executive 7 1/4 x 10 1/2 in",
    "A3 297 x 420 mm",
    "A4 210 x 297 mm",
    "A4 Small 210 x 297 mm",
    "A5 148 x 210 mm",
    "B4 (JIS) 250 x 354 mm",
    "B5 (JIS) 182 x 257 mm",
    "Folio 8 1/2 x 13 in",
    "Quarto 215 x 275 mm",
    "10x14 in",
    "11x17 in",
    "Note 8 1/2 x 11 in",
    "Envelope #9 3 7/8 x 8 7/8",
    "Envelope #10 4 1/8 x 9 1/2",
    "Envelope #11 4 1/2 x 10 3/8",
    "Envelope #12 4 3/4 x 11",
    "Envelope #14 5 x 11 1/2",
    "C size sheet 17 x 22 in",
    "D size sheet 22 x 34 in",
    "E size sheet 34 x 44 in",
    "Envelope DL 110 x 220mm",
    "Envelope C5 162 x 229 mm",
    "Envelope C3  324 x 458 mm",
    "Envelope C4  229 x 324 mm",
    "Envelope C6  114 x 162 mm",
    "Envelope C65 114 x 229 mm",
    "Envelope B4  250 x 353 mm",
    "Envelope B5  176 x 250 mm",
    "Envelope B6  176 x 125 mm",
    "Envelope 110 x 230 mm",
    "Envelope Monarch 3 7/8 x 7 1/2 in",
    "6 34 Envelope 3 5/8 x 6 1/2 in",
    "US Std Fanfold 14 7/8 x 11 in",
    "German Std Fanfold 8 1/2 x 12 in",
    "German Legal Fanfold 8 1/2 x 13 in",
    "B4 (ISO) 250 x 353 mm",
    "Japanese Postcard 100 x 148 mm",
    "9 x 11 in",
    "10 x 11 in",
    "15 x 11 in",
    "Envelope Invite 220 x 220 mm",
    "RESERVED--DO NOT USE",
    "RESERVED--DO NOT USE",
    "Letter Extra 9 \\275 x 12 in",
    "Legal Extra 9 \\275 x 15 in",
    "Tabloid Extra 11.69 x 18 in",
    "A4 Extra 9.27 x 12.69 in",
    "Letter Transverse 8 \\275 x 11 in",
    "A4 Transverse 210 x 297 mm",
    "Letter Extra Transverse 9\\275 x 12 in",
    "SuperASuperAA4 227 x 356 mm",
    "SuperBSuperBA3 305 x 487 mm",
    "Letter Plus 8.5 x 12.69 in",
    "A4 Plus 210 x 330 mm",
    "A5 Transverse 148 x 210 mm",
    "B5 (JIS) Transverse 182 x 257 mm",
    "A3 Extra 322 x 445 mm",
    "A5 Extra 174 x 235 mm",
    "B5 (ISO) Extra 201 x 276 mm",
    "A2 420 x 594 mm",
    "A3 Transverse 297 x 420 mm",
};

// The numbers jump from 11 to 14, so take a bin's number from its entry, not from its index.
constexpr std::array<TkboBinInfo, 12> Bins{{
    {"OnlyOne", 1},
    {"Lower", 2},
    {"Middle", 3},
    {"Manual", 4},
    {"Envelope", 5},
    {"EnvelopeManual", 6},
    {"Auto", 7},
    {"Tractor", 8},
    {"Small Format", 9},
    {"Large Format", 10},
    {"Large Capacity", 11},
    {"Cassette", 14},
}};

}  // namespace

// The spans view arrays with static storage, so callers may keep them for the life of the program.
std::span<const TkboPaperInfo> kboPaperSizes() { return PaperSizes; }
std::span<const char* const> kboPaperNames() { return PaperNames; }
std::span<const TkboBinInfo> kboBins() { return Bins; }

// The two sizes past the names a system printer lists are named as they
// would be there, so that no paper of the size table goes without a name.
QString kboPaperSizeName(int id) {
  // The range test comes before the subtraction and cast, since an id of 0 would otherwise wrap to
  // a huge index. Id 9 reads index 8, "A4 210 x 297 mm".
  if (id >= 1 && id <= int(PaperNames.size())) return QString::fromLatin1(PaperNames[size_t(id - 1)]);
  if (id == 68) return QStringLiteral("A3 Extra Transverse 322 x 445 mm");
  if (id == 70) return QStringLiteral("A6 105 x 148 mm");
  // Ids such as 0, 69 or 71 end here with a null string.
  return {};
}

bool kboGetPaperDimensions(int id, double& width, double& height) {
  // Searches by id because the gaps rule out indexing.
  for (const TkboPaperInfo& paper : PaperSizes)
    if (paper.Id == id) {
      // Dividing by 10.0 keeps the tenths: 2159 becomes 215.9, not 215.
      width = paper.Width / 10.0;
      height = paper.Height / 10.0;
      return true;
    }
  // Width and height are left untouched for an unknown id, including 48 and 49, which do have
  // names.
  return false;
}
