/*
 * Keeps one opener slot per dialog, indexed by the enum value, and a separate slot for the
 * expression editor. The availability checks only test whether a slot is filled, and opening runs
 * what it holds.
 */
#include "designer/seams/kboDialogOpeners.h"

#include <array>

namespace {

// ddHyperlink is 21, counting from 0, which gives 22 slots; a dialog declared after it would index
// past the array.
constexpr size_t DialogCount = size_t(TkboDesignerDialog::ddHyperlink) + 1;

std::array<TkboDialogOpener, DialogCount>& Openers() {
  // Built on first use, so an opener can be installed whatever the order of static initialisation.
  static std::array<TkboDialogOpener, DialogCount> openers;
  return openers;
}

TkboExpressionOpener& ExpressionOpener() {
  static TkboExpressionOpener opener;
  return opener;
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

void kboSetExpressionOpener(TkboExpressionOpener opener) { ExpressionOpener() = std::move(opener); }

bool kboExpressionEditorAvailable() { return bool(ExpressionOpener()); }

QString kboInsertExpression(TkboCustomDesigner& designer, const QString& expr) {
  // Copied for the same reason as in kboOpenDialog.
  const TkboExpressionOpener opener = ExpressionOpener();
  return opener ? opener(designer, expr) : QString();
}

void kboClearDialogOpeners() {
  Openers().fill(TkboDialogOpener());
  ExpressionOpener() = nullptr;
}
