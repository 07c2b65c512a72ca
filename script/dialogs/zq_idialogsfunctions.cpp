// The message dialog and the input query: Qt's message box and input
// dialog, shown through the dialog service.
#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <iterator>
#include <vector>

#include "platform/ui/kboDialogs.h"
#include "script/dialogs/zq_idialogsrtti.h"

namespace zq_idialogsrtti {

namespace {

// The scripts' TMsgDlgButtons by bit, each with its Qt button and the modal
// result it gives. Qt has no "All" button; it gets one of its own.
struct TButton {
  QMessageBox::StandardButton Std;
  int Result;
};
const TButton kButtons[] = {
    {QMessageBox::Yes, mrYes},           {QMessageBox::No, mrNo},        {QMessageBox::Ok, mrOk},
    {QMessageBox::Cancel, mrCancel},     {QMessageBox::Abort, mrAbort},  {QMessageBox::Retry, mrRetry},
    {QMessageBox::Ignore, mrIgnore},     {QMessageBox::NoButton, mrAll}, {QMessageBox::NoToAll, mrNoToAll},
    {QMessageBox::YesToAll, mrYesToAll}, {QMessageBox::Help, mrNone},
};
constexpr int kAllBit = 7;

QMessageBox::Icon IconOf(int dlgType) {
  switch (dlgType) {
    case 0:
      return QMessageBox::Warning;
    case 1:
      return QMessageBox::Critical;
    case 2:
      return QMessageBox::Information;
    case 3:
      return QMessageBox::Question;
    default:
      return QMessageBox::NoIcon;
  }
}

QString CaptionOf(int dlgType) {
  static const char* const captions[] = {"Warning", "Error", "Information", "Confirm"};
  return dlgType >= 0 && dlgType < int(std::size(captions)) ? QLatin1String(captions[dlgType])
                                                            : QApplication::applicationName();
}

}  // namespace

int MessageDlg(const QString& text, int dlgType, uint16_t buttons) {
  QMessageBox box(IconOf(dlgType), CaptionOf(dlgType), text, QMessageBox::NoButton,
                  QApplication::activeWindow());
  // No buttons would leave the box without a way to close it.
  if ((buttons & ((1u << std::size(kButtons)) - 1)) == 0) buttons = 1u << 2;
  std::vector<std::pair<QAbstractButton*, int>> results;
  for (int bit = 0; bit < int(std::size(kButtons)); ++bit) {
    if (!(buttons & (1u << bit))) continue;
    QAbstractButton* b = bit == kAllBit ? box.addButton(QStringLiteral("All"), QMessageBox::YesRole)
                                        : box.addButton(kButtons[bit].Std);
    results.emplace_back(b, kButtons[bit].Result);
  }
  // The text is the script's, so the file's: it shows as plain text, as
  // ShowMessage's does.
  kboMakePlainMessageBox(box);
  kboFitMessageBoxToCaption(box);
  Dialogs().ShowModal(box);
  for (const auto& [button, result] : results)
    if (button == box.clickedButton()) return result;
  // Closed without a button.
  return mrCancel;
}

bool InputQuery(const QString& caption, const QString& prompt, QString& value) {
  QInputDialog dialog(QApplication::activeWindow());
  dialog.setWindowTitle(caption);
  dialog.setLabelText(prompt);
  dialog.setTextValue(value);
  if (Dialogs().ShowModal(dialog) != mrOk) return false;
  value = dialog.textValue();
  return true;
}

}  // namespace zq_idialogsrtti
