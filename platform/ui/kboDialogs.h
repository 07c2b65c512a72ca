// Every message box and modal dialog of the library goes through one
// injectable service, so that tests answer for the user and never block.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QDialog;
class QMessageBox;
class QWidget;

// Message box flags and answers as the application's MessageBox takes them.
enum : int {
  MB_OK = 0x00,
  MB_OKCANCEL = 0x01,
  MB_ABORTRETRYIGNORE = 0x02,
  MB_YESNOCANCEL = 0x03,
  MB_YESNO = 0x04,
  MB_RETRYCANCEL = 0x05,
  // Ours: Yes, No, Cancel and All, which answers IDALL.
  MB_YESNOCANCELALL = 0x07,
  MB_ICONERROR = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONWARNING = 0x30,
  MB_ICONINFORMATION = 0x40,
  // The second button is the default, the one Return presses; else the
  // first is. A question that grants access (opening what a file names,
  // letting a script read or write, replacing a file) defaults to No.
  MB_DEFBUTTON2 = 0x100,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7, IDALL = 8 };
// Results of modal dialogs.
enum : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrAll = 8,
  mrNoToAll = 9,
  mrYesToAll = 10,
  mrClose = 11,
};

// The answer of a message box's default button, the one Return presses.
int kboDefaultAnswer(int flags);

class DialogService {
 public:
  virtual ~DialogService() = default;
  // A message box with the given text, caption and MB_ flags; answers the ID
  // of the button pressed.
  virtual int MessageBox(const QString& text, const QString& caption, int flags) = 0;
  // Runs a dialog modally; answers its modal result.
  virtual int ShowModal(QDialog& dialog) = 0;
};

// Makes a message box, once its text and buttons are set, wide enough for
// its caption in the title bar a window manager draws around it.
void kboFitMessageBoxToCaption(QMessageBox& box);

// Text with its bidirectional controls written out as visible marks
// ("[U+202E]"): a name taken from a file cannot turn itself or the text
// after it around, as "invoice", U+202E, "fdp.desktop" would show as a name
// ending in ".pdf".
QString kboMarkBidiControls(const QString& text);
// Makes a message box show its text and caption as plain text with their
// bidirectional controls marked, since both may hold what a file says:
// markup shows as it is written.
void kboMakePlainMessageBox(QMessageBox& box);

// The window a dialog about to open stands over: the modal window on top
// when one shows (only it takes input, so it opened the dialog, which gives
// it the focus back as it closes), else Fallback, else the active window.
QWidget* kboDialogParent(QWidget* fallback = nullptr);

// The service in use; the Qt one unless a test installed another.
DialogService& Dialogs();
// Installs a service (null restores the Qt one); answers the previous one.
DialogService* SetDialogService(DialogService* service);

// Answers for the user: takes answers from a queue (or a default) and
// records every message box it was shown, its texts as the Qt service
// shows them (bidirectional controls marked).
class TestDialogService : public DialogService {
 public:
  struct Shown {
    QString Text, Caption;
    int Flags;
  };
  TestDialogService();
  ~TestDialogService() override;

  int MessageBox(const QString& text, const QString& caption, int flags) override;
  int ShowModal(QDialog& dialog) override;

  // An answer that stands for Return: the box's default button.
  static constexpr int PressReturn = 0;
  std::vector<int> Answers;  // taken from the front; empty: DefaultAnswer
  int DefaultAnswer = IDOK;
  std::function<int(QDialog&)> OnShowModal;  // unset: mrCancel
  std::vector<Shown> Messages;

 private:
  DialogService* FPrevious;
};
