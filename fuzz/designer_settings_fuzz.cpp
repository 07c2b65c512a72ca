// The designer's options as a settings file holds them, whatever a user or
// another program left there: they read, or the read is refused as a whole
// with a conversion error; what reads lies within what the window can
// show, and written back it reads the same. The watch list's one value
// comes apart and together again unchanged.
#include <cmath>
#include <cstdlib>
#include <utility>

#include "designer/core/kboDesignerSettings.h"
#include "designer/core/kboDesignerUnits.h"
#include "fuzz/kboFuzz.h"
#include "platform/io/kboIniFile.h"
#include "platform/kernel/kboException.h"

namespace {

// Within the ranges of the settings code itself (those the options dialog
// takes too): a copy kept here would drift from them.
bool Sane(const TkboDesignerSettings& s) {
  const std::pair<double, TkboNumberRange> values[] = {
      {s.Scale, {kboMinScale, kboMaxScale}},
      {s.Grid1, kboCmGridRange},
      {s.Grid2, kboInchGridRange},
      {s.Grid3, kboPixelGridRange},
      {s.Grid4, kboDialogGridRange},
      {s.Units, kboUnitsRange},
      {s.ScriptFontSize, kboOptionsFontSizeRange},
      {s.MemoFontSize, kboOptionsFontSizeRange},
      {s.BandsGap, kboBandsGapRange},
  };
  for (const auto& [value, range] : values)
    if (!range.Contains(value)) return false;
  return !s.ScriptFontName.trimmed().isEmpty() && !s.MemoFontName.trimmed().isEmpty();
}

}  // namespace

KBO_FUZZ_TARGET(designer_settings, data, size) {
  kbofuzz::Start();
  kbofuzz::Input input(data, size);
  const QString text = input.RestText();
  const QStringList watches = kboDecodeWatchList(text);
  if (kboDecodeWatchList(kboEncodeWatchList(watches)) != watches) std::abort();
  TMemIniFile ini;
  ini.SetText(text);
  TkboDesignerSettings settings;
  // As the designer reads them: a value that is no number refuses the lot.
  try {
    settings = kboReadDesignerSettings(ini);
    const TkboInspectorSplits splits = kboReadInspectorSplits(ini, 240);
    if (splits.SplitPos < 0 || splits.SplitPos > 230 || splits.Split1Pos < 10) std::abort();
  } catch (const EConvertError&) {
    return 0;
  } catch (const EIniFileError&) {
    return 0;
  }
  if (!Sane(settings)) std::abort();
  TMemIniFile copy;
  kboWriteDesignerSettings(copy, settings);
  TMemIniFile next;
  next.SetText(copy.Text());
  const TkboDesignerSettings again = kboReadDesignerSettings(next);
  // A float is written with the runtime's 15 significant digits.
  const bool sameScale = std::abs(again.Scale - settings.Scale) <= std::abs(settings.Scale) * 1e-14;
  if (!kboHasDesignerSettings(next) || !sameScale || again.RecentFiles != settings.RecentFiles ||
      again.WatchList != settings.WatchList || again.MemoFontName != settings.MemoFontName)
    std::abort();
  return 0;
}
