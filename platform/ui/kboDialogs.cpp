#include "platform/ui/kboDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

namespace {

class QtDialogService : public DialogService {
 public:
  int MessageBox(const QString& text, const QString& caption, int flags) override {
    QMessageBox box(IconOf(flags), caption, text, QMessageBox::NoButton, QApplication::activeWindow());
    struct Button {
      QMessageBox::StandardButton Std;
      int Id;
    };
    std::vector<Button> buttons;
    switch (flags & 0x0F) {
      case MB_OKCANCEL:
        buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
        break;
      case MB_ABORTRETRYIGNORE:
        buttons = {
            {QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
        break;
      case MB_YESNOCANCEL:
        buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
      case MB_YESNO:
        buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
        break;
      case MB_RETRYCANCEL:
        buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
        break;
      default:
        buttons = {{QMessageBox::Ok, IDOK}};
        break;
    }
    for (const Button& b : buttons) box.addButton(b.Std);
    const auto pressed = QMessageBox::StandardButton(box.exec());
    for (const Button& b : buttons)
      if (b.Std == pressed) return b.Id;
    // Closing the box counts as its cancel button, or as its only button.
    return buttons.size() == 1 ? buttons.front().Id : IDCANCEL;
  }

  int ShowModal(QDialog& dialog) override { return dialog.exec() == QDialog::Accepted ? mrOk : mrCancel; }

 private:
  static QMessageBox::Icon IconOf(int flags) {
    switch (flags & 0xF0) {
      case MB_ICONERROR:
        return QMessageBox::Critical;
      case MB_ICONQUESTION:
        return QMessageBox::Question;
      case MB_ICONWARNING:
        return QMessageBox::Warning;
      case MB_ICONINFORMATION:
        return QMessageBox::Information;
      default:
        return QMessageBox::NoIcon;
    }
  }
};

QtDialogService& QtService() {
  static QtDialogService service;
  return service;
}

DialogService* gService = nullptr;

}  // namespace

DialogService& Dialogs() { return gService ? *gService : QtService(); }

DialogService* SetDialogService(DialogService* service) {
  DialogService* previous = gService;
  gService = service;
  return previous;
}

TestDialogService::TestDialogService() : FPrevious(SetDialogService(this)) {}

TestDialogService::~TestDialogService() { SetDialogService(FPrevious); }

int TestDialogService::MessageBox(const QString& text, const QString& caption, int flags) {
  Messages.push_back({text, caption, flags});
  if (Answers.empty()) return DefaultAnswer;
  const int answer = Answers.front();
  Answers.erase(Answers.begin());
  return answer;
}

int TestDialogService::ShowModal(QDialog& dialog) { return OnShowModal ? OnShowModal(dialog) : mrCancel; }
