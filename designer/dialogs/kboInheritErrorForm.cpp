/*
 * Builds a question dialog with captions from a table, whose buttons end it with mrOk or mrCancel.
 * Create hands it out as a TkboInheritErrorDialog, so a caller needs no knowledge of the form
 * class.
 */
#include "designer/dialogs/kboInheritErrorForm.h"

#include <QApplication>
#include <QStyle>

#include "platform/ui/kboDialogs.h"

namespace {

constexpr TkboCaption InheritErrorCaptions[] = {
    {"", "6000"},         {"OkB", "1"},         {"CancelB", "2"},
    {"MessageL", "6001"}, {"DeleteRB", "6002"}, {"RenameRB", "6003"},
};

}  // namespace

TkboInheritErrorForm::TkboInheritErrorForm(QWidget* parent) : QDialog(parent) {
  setupUi(this);
  kboSetupDialog(*this, InheritErrorCaptions);
  // Taken from the application's style, so the icon matches its message boxes.
  PaintBox1->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  // The close box ends the dialog as Cancel does.
  connect(OkB, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(CancelB, &QPushButton::clicked, this, [this] { done(mrCancel); });
  // Comes after setupUi, so this starting size replaces the one set there.
  resize(256, 152);
}

std::span<const TkboCaption> TkboInheritErrorForm::Captions() { return InheritErrorCaptions; }

// The caller owns the dialog, which has no parent to delete it.
std::unique_ptr<TkboInheritErrorDialog> TkboInheritErrorForm::Create() {
  return std::make_unique<TkboInheritErrorForm>();
}
