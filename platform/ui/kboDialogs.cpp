#include "platform/ui/kboDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <algorithm>

namespace {

// Room beside the caption, in lines of the title bar's font, for what a
// window manager puts there: the window's icon and its three buttons.
constexpr int TitleBarRoom = 6;

}  // namespace

void kboFitMessageBoxToCaption(QMessageBox& box) {
  // Qt sizes a box to its text and leaves only a little beside the caption,
  // so a short text cut the caption ("Inf...ion"). Window managers draw
  // captions bold, mostly.
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(box.windowTitle()) + TitleBarRoom * metrics.height();
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                grid->columnCount());
}

QString kboMarkBidiControls(const QString& text) {
  const auto isBidiControl = [](char16_t c) {
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F ||
           c == 0x061C;
  };
  if (std::none_of(text.begin(), text.end(), [&](QChar c) { return isBidiControl(c.unicode()); }))
    return text;
  QString result;
  result.reserve(text.size() + 8);
  for (const QChar c : text) {
    if (isBidiControl(c.unicode()))
      result += QStringLiteral("[U+%1]").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    else
      result += c;
  }
  return result;
}

namespace {

// A message box's buttons as the flags give them, in order, with the answer
// of each.
struct Button {
  QMessageBox::StandardButton Std;
  int Id;
};
std::vector<Button> Buttons(int flags) {
  switch (flags & 0x0F) {
    case MB_OKCANCEL:
      return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
      return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL:
      return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO:
      return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_YESNOCANCELALL:
      return {{QMessageBox::Yes, IDYES},
              {QMessageBox::No, IDNO},
              {QMessageBox::Cancel, IDCANCEL},
              {QMessageBox::YesToAll, IDALL}};
    case MB_RETRYCANCEL:
      return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default:
      return {{QMessageBox::Ok, IDOK}};
  }
}

// The default one: the first, or the second where the flags ask for it.
const Button& DefaultButton(const std::vector<Button>& buttons, int flags) {
  return flags & MB_DEFBUTTON2 && buttons.size() > 1 ? buttons[1] : buttons.front();
}

}  // namespace

int kboDefaultAnswer(int flags) { return DefaultButton(Buttons(flags), flags).Id; }

void kboMakePlainMessageBox(QMessageBox& box) {
  box.setTextFormat(Qt::PlainText);
  box.setText(kboMarkBidiControls(box.text()));
  box.setWindowTitle(kboMarkBidiControls(box.windowTitle()));
}

QWidget* kboDialogParent(QWidget* fallback) {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return fallback ? fallback : QApplication::activeWindow();
}

namespace {

class QtDialogService : public DialogService {
 public:
  int MessageBox(const QString& text, const QString& caption, int flags) override {
    QMessageBox box(IconOf(flags), caption, text, QMessageBox::NoButton, kboDialogParent());
    const std::vector<Button> buttons = Buttons(flags);
    for (const Button& b : buttons) box.addButton(b.Std);
    if (QAbstractButton* all = box.button(QMessageBox::YesToAll)) all->setText(QMessageBox::tr("&All"));
    // Set, not left to the platform: its style's button order would choose
    // one, and not the same in the two programs.
    box.setDefaultButton(DefaultButton(buttons, flags).Std);
    kboMakePlainMessageBox(box);
    kboFitMessageBoxToCaption(box);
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
  Messages.push_back({kboMarkBidiControls(text), kboMarkBidiControls(caption), flags});
  int answer = DefaultAnswer;
  if (!Answers.empty()) {
    answer = Answers.front();
    Answers.erase(Answers.begin());
  }
  return answer == PressReturn ? kboDefaultAnswer(flags) : answer;
}

int TestDialogService::ShowModal(QDialog& dialog) { return OnShowModal ? OnShowModal(dialog) : mrCancel; }
