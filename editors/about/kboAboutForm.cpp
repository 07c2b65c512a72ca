/*
 * Shows the designer's about box and opens its links. The constructor fills in the captions, logo
 * and notice line, and puts the dialog's own event filter on the three link labels. A left-button
 * release on one of them runs through eventFilter to LabelClick, which hands the address to the
 * URL opener. The button ends the dialog with mrOk and Escape with mrCancel.
 */
#include "editors/about/kboAboutForm.h"

#include <QMouseEvent>
#include <QPainter>

#include "model/bases/kboCustomDesigner.h"
#include "platform/ui/kboDialogs.h"
#include "platform/ui/kboUrlOpener.h"
#include "platform/ui/kboVirtualKeys.h"

namespace {

constexpr TkboCaption AboutCaptions[] = {
    {"", "2600"},
    {"Label4", "2601"},
    {"Label6", "2602"},
    {"Label8", "2603"},
};

// The product's logo: a navy tile with a white K.
QPixmap ProductLogo() {
  QPixmap logo(48, 48);
  // A new pixmap starts with undefined pixels, so the corners outside the rounded tile must be
  // cleared first.
  logo.fill(Qt::transparent);
  QPainter painter(&logo);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(0, 0, 128));
  painter.setPen(Qt::NoPen);
  painter.drawRoundedRect(QRectF(2, 2, 44, 44), 8, 8);
  QFont font(QStringLiteral("Verdana"));
  font.setPixelSize(32);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRectF(2, 2, 44, 44), Qt::AlignCenter, QStringLiteral("K"));
  return logo;
}

}  // namespace

TkboAboutForm::TkboAboutForm(QWidget* parent, QDate today)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setupUi(this);
  kboSetupDialog(*this, AboutCaptions);
  Image1->setPixmap(ProductLogo());
  Label10->setText(QStringLiteral("\u00AE"));
  Label2->setText(QStringLiteral("Version 5.0"));
  Label3->setText(
      QStringLiteral("Copyright \u00A9 %1 the Kobalo developers").arg(today.year(), 4, 10, QLatin1Char('0')));
  // A QLabel has no clicked signal, so the dialog watches the labels' mouse events itself.
  for (QLabel* link : {Label5, Label7, Label9}) link->installEventFilter(this);
  connect(Button1, &QPushButton::clicked, this, [this] { done(mrOk); });
  // Returning true consumes Escape; other virtual keys are passed on.
  kboPreviewKeys(*this, [this](int virtualKey, Qt::KeyboardModifiers) {
    if (virtualKey != VK_ESCAPE) return false;
    done(mrCancel);
    return true;
  });
}

std::span<const TkboCaption> TkboAboutForm::Captions() { return AboutCaptions; }

bool TkboAboutForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    // The cast holds because this filter is installed on QLabels alone; putting it on another kind
    // of widget would break it.
    LabelClick(static_cast<QLabel*>(watched));
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// The web label opens its address; the mail labels write a mail to theirs.
void TkboAboutForm::LabelClick(QLabel* label) {
  const QString target = label->text();
  UrlOpeners().OpenUrl(label == Label5 ? target : QStringLiteral("mailto:") + target);
}

bool kboOpenAboutForm(TkboCustomDesigner& designer, TObject*) {
  TkboAboutForm form(kboDialogParent(&designer));
  return kboShowDialog(form) == mrOk;
}
