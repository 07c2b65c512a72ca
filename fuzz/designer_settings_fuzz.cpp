// The designer's options as a settings file holds them, whatever a user or
// another program left there: they read, or the read is refused as a whole
// with a conversion error; what reads lies within what the window can
// show, and written back it reads the same. The watch list's one value
// comes apart and together again unchanged.
#include <cmath>
#include <cstdlib>

#include "designer/core/kboDesignerSettings.h"
#include "fuzz/kboFuzz.h"
#include "platform/io/kboIniFile.h"
#include "platform/kernel/kboException.h"

namespace {

bool Sane(const TkboDesignerSettings& s) {
  return s.Scale >= 0.1 && s.Scale <= 20 && s.Grid1 >= 0.01 && s.Grid1 <= 100 && s.Grid2 >= 0.01 &&
         s.Grid2 <= 40 && s.Grid3 >= 1 && s.Grid3 <= 1000 && s.Grid4 >= 1 && s.Grid4 <= 1000 &&
         s.Units >= 0 && s.Units <= 3 && s.ScriptFontSize >= 1 && s.MemoFontSize >= 1 && s.BandsGap >= 0 &&
         !s.ScriptFontName.trimmed().isEmpty() && !s.MemoFontName.trimmed().isEmpty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
