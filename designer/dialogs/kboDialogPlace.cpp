/*
 * Ties the saved place of a dialog to its show and hide events, through an event filter that the
 * form owns and that reads and writes the report's settings file.
 */
#include "designer/dialogs/kboDialogPlace.h"

#include <QEvent>
#include <QWidget>

#include "model/report/kboReport.h"
#include "platform/io/kboIniFile.h"
#include "preview/layout/kboDock.h"

namespace {

class TPlaceKeeper : public QObject {
 public:
  TPlaceKeeper(QWidget& form, const TkboReport& report) : QObject(&form), FReport(report) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto& form = *static_cast<QWidget*>(watched);
    // Spontaneous events come from the window system, as when a window is minimised and brought
    // back; they neither restore nor save the place.
    if (event->type() == QEvent::Show && !event->spontaneous()) kboRestoreDialogPlace(form, FReport);
    if (event->type() == QEvent::Hide && !event->spontaneous()) kboSaveDialogPlace(form, FReport);
    // The filter only watches: the form must still get its own events.
    return false;
  }

 private:
  const TkboReport& FReport;
};

}  // namespace

void kboRestoreDialogPlace(QWidget& form, const TkboReport& report) {
  const auto ini = report.GetIniFile();
  ini->WriteBool(QStringLiteral("Form5.") + kboFormClassName(form), QStringLiteral("Visible"), true);
  kboRestoreFormState(*ini, form);
}

void kboSaveDialogPlace(const QWidget& form, const TkboReport& report) {
  kboSaveFormState(*report.GetIniFile(), form);
}

void kboRememberPlace(QWidget& form, const TkboReport& report) {
  form.installEventFilter(new TPlaceKeeper(form, report));
}
