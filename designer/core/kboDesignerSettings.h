// The designer's options as the settings file keeps them: the keys of
// "Form5.TkboDesignerForm" and the inspector's split positions, their
// defaults, the built-in default layout, and the checks that keep values
// read from disk within what the window can show.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/graphics/kboGraphics.h"
#include "platform/kernel/kboClasses.h"
#include "platform/values/kboNumberRange.h"

class TCustomIniFile;
class TMemIniFile;

// The values the options take, the same for the options dialog and for the
// settings file. Grid steps by unit: from about a tenth of a millimetre (a
// pixel grid of 0.1 is 2 screen pixels apart at the largest zoom, the finest
// grid the workspace draws) to about a metre, more than any page; dialog
// forms place their controls on whole screen pixels.
constexpr TkboNumberRange kboCmGridRange{0.01, 100};
constexpr TkboNumberRange kboInchGridRange{0.01, 40};
constexpr TkboNumberRange kboPixelGridRange{0.1, 4000};
constexpr TkboNumberRange kboDialogGridRange{1, 1000};
// A font no one can read, a gap wider than any page.
constexpr TkboNumberRange kboOptionsFontSizeRange{1, 400};
constexpr TkboNumberRange kboBandsGapRange{0, 10000};
// The ordinals of TkboDesignerUnits, centimetres to characters.
constexpr TkboNumberRange kboUnitsRange{0, 3};

struct TkboDesignerSettings {
  double Scale = 1;
  bool ShowGrid = true, GridAlign = true, ShowRulers = true, ShowGuides = true;
  // Centimetres, inches, pixels, and the dialog pages' pixels.
  double Grid1 = 0.1, Grid2 = 0.1, Grid3 = 4, Grid4 = 4;
  // The ordinal of TkboDesignerUnits.
  int Units = 0;
  QString ScriptFontName = QStringLiteral("Courier New");
  int ScriptFontSize = 10;
  QString MemoFontName = QStringLiteral("Arial");
  int MemoFontSize = 10;
  bool UseObjectFont = true;
  TColor WorkspaceColor = clWindow, ToolsColor = clWindow;
  bool GridLCD = false, EditAfterInsert = false;
  // The last files opened, the newest last; at most MaxRecentFiles.
  QStringList RecentFiles;
  static constexpr int MaxRecentFiles = 8;
  bool FreeBands = false;
  int BandsGap = 4;
  bool ShowBandCaptions = true, DropFields = true, ShowStartup = true;
  QStringList WatchList;
  // The file of the report whose script the watches read (empty: a report
  // never saved); another report starts without them.
  QString WatchReport;
};

const QString& kboDesignerSection();
const QString& kboInspectorSection();

// Whether the file holds the designer's settings: it carries the mark that
// saving writes, or, written without the mark, a "Scale" and a
// "WorkspaceColor" that are not 0.
bool kboHasDesignerSettings(const TCustomIniFile& ini);
// The keys in the order of the table, then "Saved" as the mark; "Units" is
// written from Units, "LocalizedOI" always 0.
void kboWriteDesignerSettings(TCustomIniFile& ini, const TkboDesignerSettings& settings);
// A value that is not a number of its kind raises EConvertError; values out
// of range (a scale that is no number, grid steps, sizes and units outside
// the ranges above, ...) take the key's default.
TkboDesignerSettings kboReadDesignerSettings(const TCustomIniFile& ini);

struct TkboInspectorSplits {
  int SplitPos = 0, Split1Pos = 65;
};
void kboWriteInspectorSplits(TCustomIniFile& ini, const TkboInspectorSplits& splits);
// SplitPos defaults to DefaultSplitPos, the inspector's own start for its
// Width (half the Width when it is 0 or larger than Width - 10); a stored
// one becomes that default when it is negative or larger than Width - 10.
// Split1Pos below 10 (or beyond any screen) becomes 65.
TkboInspectorSplits kboReadInspectorSplits(const TCustomIniFile& ini, int width, int defaultSplitPos = 0);

// The built-in default layout, one ini text whose lines are separated by ";".
QString kboDesignerDefaultText();
// An ini file in memory filled from that text.
kbo::Owned<TMemIniFile> kboDesignerDefaultSettings();

// The watch list in one value: the expressions separated by line breaks,
// a backslash, CR and LF inside one written as "\\", "\r" and "\n". A
// single plain expression is stored as it stands.
QString kboEncodeWatchList(const QStringList& expressions);
QStringList kboDecodeWatchList(const QString& value);
