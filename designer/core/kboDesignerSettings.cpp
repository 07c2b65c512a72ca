/*
 * Moves the designer's options between an ini file and TkboDesignerSettings, and supplies a
 * built-in layout for an ini file in memory. The writer and the reader spell each key separately,
 * so a renamed key must change in both. On reading, a number passes through TStrictReader, which
 * lets a malformed one raise, and then, where a range applies, through InRange or kboClampScale.
 * Lists are packed into a single value: recent files as comma text, watch expressions by the
 * encode and decode pair at the end.
 */
#include "designer/core/kboDesignerSettings.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "designer/core/kboDesignerUnits.h"
#include "platform/io/kboIniFile.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/kernel/kboStringList.h"
#include "platform/values/kboSysUtils.h"

namespace {

// Marks a file the designer saved; a black workspace (colour 0) then is a
// colour like any other.
const QString kSaved = QStringLiteral("Saved");

// Larger than any screen: a panel beyond it is no layout.
constexpr int MaxExtent = 10000;

// Reads a section strictly: a present value that is not a number of its
// kind raises, as the runtime's conversions do; an absent or empty one is
// the default.
class TStrictReader {
 public:
  // Both arguments are kept by reference and must outlive the reader; a temporary section string
  // would dangle. The section functions below return static strings, which fit.
  TStrictReader(const TCustomIniFile& ini, const QString& section) : FIni(ini), FSection(section) {}

  double Float(const QString& key, double def) const {
    const QString text = Text(key);
    return text.isEmpty() ? def : StrToFloat(text);
  }
  int Integer(const QString& key, int def) const {
    const QString text = Text(key);
    return text.isEmpty() ? def : StrToInt(text);
  }
  // Goes through Integer, so 0 is false and any other whole number true, and text that is no
  // number raises instead of reading as false.
  bool Bool(const QString& key, bool def) const { return Integer(key, def ? 1 : 0) != 0; }
  // Not trimmed, unlike the numbers: blanks around a font name or a path come back as stored.
  QString String(const QString& key, const QString& def) const { return FIni.ReadString(FSection, key, def); }

 private:
  // Trimming makes a value of blanks only count as empty, so it takes the default instead of
  // raising.
  QString Text(const QString& key) const { return FIni.ReadString(FSection, key, QString()).trimmed(); }
  const TCustomIniFile& FIni;
  const QString& FSection;
};

// Value when it lies within [Low, High] (a NaN never does), else Def.
template <typename T>
T InRange(T value, std::type_identity_t<T> low, std::type_identity_t<T> high, std::type_identity_t<T> def) {
  // Written as a test for being inside, because any comparison with NaN is false and so ends at
  // def. The type_identity_t parameters leave T to be deduced from value alone.
  return value >= low && value <= high ? value : def;
}
template <typename T>
T InRange(T value, TkboNumberRange range, T def) {
  return range.Contains(value) ? value : def;
}

// The Part's keys with a fixed spelling.
QString Key(const char* name) { return QLatin1String(name); }

}  // namespace

const QString& kboDesignerSection() {
  static const QString section = QStringLiteral("Form5.TkboDesignerForm");
  return section;
}

const QString& kboInspectorSection() {
  static const QString section = QStringLiteral("Form5.TkboObjectInspector");
  return section;
}

// Without the mark, a missing Scale reads as 0 and means no settings, while a missing
// WorkspaceColor is judged as clWindow. These are the ini class's own reads, not TStrictReader's.
bool kboHasDesignerSettings(const TCustomIniFile& ini) {
  const QString& section = kboDesignerSection();
  if (ini.ReadBool(section, kSaved, false)) return true;
  return ini.ReadFloat(section, Key("Scale"), 0) != 0 &&
         ini.ReadInteger(section, Key("WorkspaceColor"), clWindow) != 0;
}

void kboWriteDesignerSettings(TCustomIniFile& ini, const TkboDesignerSettings& s) {
  const QString& section = kboDesignerSection();
  // Held in a named variable so that the scope lasts until the function returns; as a temporary it
  // would end on this line, before the first write.
  const auto update = kbo::UpdateScope(ini);
  const auto putBool = [&](const char* key, bool value) { ini.WriteBool(section, Key(key), value); };
  const auto putFloat = [&](const char* key, double value) { ini.WriteFloat(section, Key(key), value); };
  const auto putInt = [&](const char* key, int value) { ini.WriteInteger(section, Key(key), value); };
  const auto putString = [&](const char* key, const QString& value) {
    ini.WriteString(section, Key(key), value);
  };
  putFloat("Scale", s.Scale);
  putBool("ShowGrid", s.ShowGrid);
  putBool("GridAlign", s.GridAlign);
  putBool("ShowRulers", s.ShowRulers);
  putBool("ShowGuides", s.ShowGuides);
  putFloat("Grid1", s.Grid1);
  putFloat("Grid2", s.Grid2);
  putFloat("Grid3", s.Grid3);
  putFloat("Grid4", s.Grid4);
  putInt("Units", s.Units);
  putString("ScriptFontName", s.ScriptFontName);
  putInt("ScriptFontSize", s.ScriptFontSize);
  putString("MemoFontName", s.MemoFontName);
  putInt("MemoFontSize", s.MemoFontSize);
  putBool("UseObjectFont", s.UseObjectFont);
  putInt("WorkspaceColor", s.WorkspaceColor);
  putInt("ToolsColor", s.ToolsColor);
  putBool("GridLCD", s.GridLCD);
  putBool("EditAfterInsert", s.EditAfterInsert);
  // Has no member in the settings, and the reader below does not look at it.
  putBool("LocalizedOI", false);
  // The ini class quotes a value that begins with a double quote, so the
  // comma text comes back whole.
  TStringList recent;
  recent.AddStrings(s.RecentFiles);
  putString("RecentFiles", recent.CommaText());
  putBool("FreeBands", s.FreeBands);
  putInt("BandsGap", s.BandsGap);
  putBool("ShowBandCaptions", s.ShowBandCaptions);
  putBool("DropFields", s.DropFields);
  putBool("ShowStartup", s.ShowStartup);
  putString("WatchList", kboEncodeWatchList(s.WatchList));
  putString("WatchReport", s.WatchReport);
  // Written last, after all the values it vouches for.
  ini.WriteBool(section, kSaved, true);
}

// d keeps the struct's own defaults and s collects the result. When a conversion raises, the
// caller gets no half-filled settings, since s is only returned at the end.
TkboDesignerSettings kboReadDesignerSettings(const TCustomIniFile& ini) {
  const TStrictReader r(ini, kboDesignerSection());
  const TkboDesignerSettings d;
  TkboDesignerSettings s;
  // Held between 0.1 and 20 as the designer holds it; infinities and NaN
  // are no scale.
  const double scale = r.Float(Key("Scale"), d.Scale);
  // kboClampScale alone would turn NaN into the smallest scale and infinity into the largest; here
  // both become 1. A finite 50 becomes 20.
  s.Scale = std::isfinite(scale) ? kboClampScale(scale) : d.Scale;
  s.ShowGrid = r.Bool(Key("ShowGrid"), d.ShowGrid);
  s.GridAlign = r.Bool(Key("GridAlign"), d.GridAlign);
  s.ShowRulers = r.Bool(Key("ShowRulers"), d.ShowRulers);
  s.ShowGuides = r.Bool(Key("ShowGuides"), d.ShowGuides);
  // The fallback 0 lies below all four grid ranges, so a missing step and one out of range take
  // the same way to the default: no Grid1 gives 0, then 0.1.
  s.Grid1 = InRange(r.Float(Key("Grid1"), 0), kboCmGridRange, d.Grid1);
  s.Grid2 = InRange(r.Float(Key("Grid2"), 0), kboInchGridRange, d.Grid2);
  s.Grid3 = InRange(r.Float(Key("Grid3"), 0), kboPixelGridRange, d.Grid3);
  s.Grid4 = InRange(r.Float(Key("Grid4"), 0), kboDialogGridRange, d.Grid4);
  // ReportPageUnits casts this number to the enum, so it has to be a valid ordinal: 7 becomes 0.
  s.Units = InRange(r.Integer(Key("Units"), d.Units), kboUnitsRange, d.Units);
  s.ScriptFontName = r.String(Key("ScriptFontName"), d.ScriptFontName);
  // A key present but blank would otherwise leave the editor without a font name.
  if (s.ScriptFontName.trimmed().isEmpty()) s.ScriptFontName = d.ScriptFontName;
  s.ScriptFontSize =
      InRange(r.Integer(Key("ScriptFontSize"), d.ScriptFontSize), kboOptionsFontSizeRange, d.ScriptFontSize);
  s.MemoFontName = r.String(Key("MemoFontName"), d.MemoFontName);
  if (s.MemoFontName.trimmed().isEmpty()) s.MemoFontName = d.MemoFontName;
  s.MemoFontSize =
      InRange(r.Integer(Key("MemoFontSize"), d.MemoFontSize), kboOptionsFontSizeRange, d.MemoFontSize);
  s.UseObjectFont = r.Bool(Key("UseObjectFont"), d.UseObjectFont);
  // Colours have no range check; any whole number is taken, 0 included.
  s.WorkspaceColor = r.Integer(Key("WorkspaceColor"), d.WorkspaceColor);
  s.ToolsColor = r.Integer(Key("ToolsColor"), d.ToolsColor);
  s.GridLCD = r.Bool(Key("GridLCD"), d.GridLCD);
  s.EditAfterInsert = r.Bool(Key("EditAfterInsert"), d.EditAfterInsert);
  TStringList recent;
  // Entries are appended in stored order, which keeps the newest file last.
  recent.SetCommaText(r.String(Key("RecentFiles"), QString()));
  for (int i = 0; i < recent.Count(); ++i) s.RecentFiles << recent[i];
  s.FreeBands = r.Bool(Key("FreeBands"), d.FreeBands);
  // A gap of 0 is valid and stays; -1 becomes 4.
  s.BandsGap = InRange(r.Integer(Key("BandsGap"), d.BandsGap), kboBandsGapRange, d.BandsGap);
  s.ShowBandCaptions = r.Bool(Key("ShowBandCaptions"), d.ShowBandCaptions);
  s.DropFields = r.Bool(Key("DropFields"), d.DropFields);
  s.ShowStartup = r.Bool(Key("ShowStartup"), d.ShowStartup);
  s.WatchList = kboDecodeWatchList(r.String(Key("WatchList"), QString()));
  s.WatchReport = r.String(Key("WatchReport"), QString());
  return s;
}

void kboWriteInspectorSplits(TCustomIniFile& ini, const TkboInspectorSplits& splits) {
  const auto update = kbo::UpdateScope(ini);
  ini.WriteInteger(kboInspectorSection(), Key("SplitPos"), splits.SplitPos);
  ini.WriteInteger(kboInspectorSection(), Key("Split1Pos"), splits.Split1Pos);
}

TkboInspectorSplits kboReadInspectorSplits(const TCustomIniFile& ini, int width, int defaultSplitPos) {
  const TStrictReader r(ini, kboInspectorSection());
  TkboInspectorSplits splits;
  // With width 200 the limit is 190: a default of 120 is used, while 195 gives 100. With width 8
  // the limit is -2, so start is 4 and any stored position falls back to it too.
  const int start = defaultSplitPos > 0 && defaultSplitPos <= width - 10 ? defaultSplitPos : width / 2;
  splits.SplitPos = r.Integer(Key("SplitPos"), start);
  if (splits.SplitPos < 0 || splits.SplitPos > width - 10) splits.SplitPos = start;
  // A stored 10 stays, 9 becomes 65.
  splits.Split1Pos = InRange(r.Integer(Key("Split1Pos"), 65), 10, MaxExtent, 65);
  return splits;
}

// The tool windows' places come from the docking's own default layout,
// which the "Dock5." sections of a saved file replace. The inspector keeps
// no width here: it asks for the one its names and values need at its font.
QString kboDesignerDefaultText() {
  // The semicolon separates lines, so no value here may contain one. EditAfterInsert is 1 here
  // although the struct defaults to false, so settings read from this text differ from those read
  // from an empty file. It has neither "Saved" nor "Scale", so kboHasDesignerSettings is false for
  // it.
  return QStringLiteral(
      "[Form5.TkboObjectInspector];Split1Pos=65;Dock5=LeftDockSite2;"
      "[Form5.TkboDesignerForm];EditAfterInsert=1;Maximized=1;"
      "[Form5.TkboDataTreeForm];Width=143;Dock5=RightDockSite;"
      "[Form5.TkboReportTreeForm];Width=159;Dock5=LeftDockSite2;"
      "[Form5.TkboWatchForm];Height=100;Dock5=CodeDockSite;"
      "[ToolBar5.StandardTB];Float=0;Visible=1;Left=0;Top=0;Width=576;Height=27;Dock5=DockTop;"
      "[ToolBar5.TextTB];Float=0;Visible=1;Left=0;Top=27;Width=651;Height=27;Dock5=DockTop;"
      "[ToolBar5.FrameTB];Float=0;Visible=1;Left=651;Top=27;Width=305;Height=27;Dock5=DockTop;"
      "[ToolBar5.AlignTB];Visible=1;"
      "[ToolBar5.ExtraToolsTB];Visible=0;"
      "[Dock5.LeftDockSite2];Width=160;"
      "[Dock5.RightDockSite];Width=160;");
}

kbo::Owned<TMemIniFile> kboDesignerDefaultSettings() {
  auto ini = kbo::MakeOwned<TMemIniFile>();
  // The text ends in a semicolon; skipping empty parts drops the blank piece after it.
  ini->SetText(kboDesignerDefaultText().split(u';', Qt::SkipEmptyParts).join(u'\n'));
  return ini;
}

// Backslashes are doubled first; done last, that step would also double the ones added for CR and
// LF. Each e is a copy, so the caller's list stays as it is. After escaping, no expression holds a
// raw line break, and the one used to join them is a sure separator.
QString kboEncodeWatchList(const QStringList& expressions) {
  QStringList lines;
  for (QString e : expressions)
    lines << e.replace(u'\\', QStringLiteral("\\\\"))
                 .replace(u'\r', QStringLiteral("\\r"))
                 .replace(u'\n', QStringLiteral("\\n"));
  return lines.join(u'\n');
}

// A backslash before anything else stays, as an older file may hold one.
QStringList kboDecodeWatchList(const QString& value) {
  QStringList expressions;
  for (const QString& line : value.split(u'\n', Qt::SkipEmptyParts)) {
    QString e;
    for (qsizetype i = 0; i < line.size(); ++i) {
      const QChar c = line[i];
      // Past the end next is a null character, which matches no escape, so a backslash closing the
      // line is kept.
      const QChar next = i + 1 < line.size() ? line[i + 1] : QChar();
      if (c == u'\r') continue;  // a CR LF line break
      // In C:\temp the t forms no escape, so both characters are kept.
      if (c != u'\\' || (next != u'\\' && next != u'r' && next != u'n')) {
        e += c;
        continue;
      }
      // The extra step over next keeps it from being read again: two backslashes and an n give one
      // backslash and a plain n, not a line break.
      e += next == u'\\' ? u'\\' : next == u'r' ? u'\r' : u'\n';
      ++i;
    }
    // A line of line-break characters only holds no expression.
    if (!e.isEmpty()) expressions << e;
  }
  return expressions;
}
