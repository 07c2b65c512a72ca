#include "designer/seams/kboDialogOpeners.h"

#include <array>

namespace {

constexpr size_t DialogCount = size_t(TkboDesignerDialog::ddGroup) + 1;

std::array<TkboDialogOpener, DialogCount>& Openers() {
  static std::array<TkboDialogOpener, DialogCount> openers;
  return openers;
}

}  // namespace

void kboSetDialogOpener(TkboDesignerDialog dialog, TkboDialogOpener opener) {
  Openers()[size_t(dialog)] = std::move(opener);
}

bool kboDialogAvailable(TkboDesignerDialog dialog) { return bool(Openers()[size_t(dialog)]); }

bool kboOpenDialog(TkboDesignerDialog dialog, TkboCustomDesigner& designer, TObject* object) {
  // A copy: the opener may replace itself while its dialog runs.
  const TkboDialogOpener opener = Openers()[size_t(dialog)];
  return opener && opener(designer, object);
}

void kboClearDialogOpeners() { Openers().fill(TkboDialogOpener()); }
