// The formatting the user last gave a text object through the formatting
// tool bar, handed to every text object inserted afterwards: fill, font,
// frame, both alignments, reading order and whether the font follows the
// parent's. A dot-matrix text neither gives nor takes the font: it prints
// in the printer's own.
#pragma once

#include <optional>

#include "platform/kernel/kboClasses.h"

class TFont;
class TkboCustomMemoView;
class TkboMemoView;

// What the designer's options give a new sample. The designer options
// component will hand its own values; without it the sample keeps the
// model's defaults.
struct TkboSampleDefaults {
  TFont* DefaultFont = nullptr;  // not owned; null keeps the model's font
  bool RTLLanguage = false;
  bool MemoParentFont = false;
};

class TSampleFormat {
 public:
  explicit TSampleFormat(std::optional<TkboSampleDefaults> defaults = std::nullopt);
  ~TSampleFormat();
  TSampleFormat(const TSampleFormat&) = delete;
  TSampleFormat& operator=(const TSampleFormat&) = delete;

  // A fresh sample with the defaults.
  void ResetSample();
  // Gives Memo the sample's formatting.
  void ApplyTo(TkboCustomMemoView* memo) const;
  // Makes Memo's formatting the sample's.
  void TakeFrom(TkboCustomMemoView* memo);

  TkboMemoView* Sample() const { return FSample.get(); }

 private:
  // The five steps in their order; the parent-font writer may replace the
  // font, so it comes last.
  static void Copy(TkboCustomMemoView* from, TkboCustomMemoView* to, bool withFont);

  std::optional<TkboSampleDefaults> FDefaults;
  kbo::Owned<TkboMemoView> FSample;
};
