// Right to left, the dialogs show their controls mirrored.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <memory>

#include "platform/kernel/kboScopeGuard.h"
#include "preview/dialogs/kboPassw.h"
#include "preview/dialogs/kboSearchDialog.h"

namespace {

// A dialog and two of its controls, the first left of the second when the
// text runs left to right.
struct Sides {
  std::unique_ptr<QDialog> Dialog;
  QWidget *Left, *Right;
};

TEST(DialogMirroring, ControlsChangeSidesRightToLeft) {
  const std::function<Sides()> dialogs[] = {
      [] {
        auto d = std::make_unique<TkboSearchDialog>();
        QWidget *left = d->SearchL, *right = d->OkB;
        return Sides{std::move(d), left, right};
      },
      [] {
        auto d = std::make_unique<TkboPasswordForm>();
        QWidget *left = d->Image1, *right = d->PasswordE;
        return Sides{std::move(d), left, right};
      },
  };
  const kbo::ScopeGuard back([] { QApplication::setLayoutDirection(Qt::LeftToRight); });
  for (const auto& make : dialogs) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
      QApplication::setLayoutDirection(direction);
      const Sides s = make();
      SCOPED_TRACE(s.Dialog->windowTitle().toStdString() + (direction == Qt::RightToLeft ? " rtl" : " ltr"));
      s.Dialog->show();
      QApplication::processEvents();
      const int left = s.Left->mapTo(s.Dialog.get(), QPoint()).x();
      const int right = s.Right->mapTo(s.Dialog.get(), QPoint()).x();
      EXPECT_EQ(left < right, direction == Qt::LeftToRight);
    }
  }
}

}  // namespace
