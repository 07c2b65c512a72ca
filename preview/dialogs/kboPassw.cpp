#include "preview/dialogs/kboPassw.h"

#include "model/util/kboRes.h"

namespace {
// The padlock of the designer's images, at twice its size beside the prompt.
constexpr int kLockImage = 99;
}  // namespace

TkboPasswordForm::TkboPasswordForm(QWidget* parent) : QDialog(parent) {
  setupUi(this);
  setWindowTitle(kboGet(5000));
  PasswordL->setText(kboGet(5001));
  OkB->setText(kboGet(1));
  CancelB->setText(kboGet(2));
  const QPixmap lock = kboResources().DesignButtonImages().Pixmap(kLockImage);
  Image1->setPixmap(lock.scaled(lock.size() * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

std::unique_ptr<TkboPasswordDialog> kboCreatePasswordForm() { return std::make_unique<TkboPasswordForm>(); }
