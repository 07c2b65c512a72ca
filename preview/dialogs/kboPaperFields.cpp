/*
 * Draws a small sheet picture and keeps the width and height edits in step with the chosen paper
 * and orientation. An orientation click shows the matching picture, then runs the size step as a
 * turn.
 */
#include "preview/dialogs/kboPaperFields.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>

#include "model/util/kboErrorGuard.h"
#include "pages/printer/kboPrinter.h"
#include "platform/kernel/kboScopeGuard.h"

QPixmap kboSheetPicture(int width, int height) {
  // An outline drawn with a one-pixel pen covers one pixel more than its rectangle each way.
  QPixmap picture(width + 1, height + 1);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  painter.drawRect(0, 0, width, height);
  painter.setPen(Qt::gray);
  for (int y = 6; y < height - 4; y += 4) painter.drawLine(5, y, width - 5, y);
  return picture;
}

void kboPaperOrientationClick(const TkboPaperFields& fields) {
  const bool portrait = fields.PortraitRB->isChecked();
  fields.PortraitImg->setVisible(portrait);
  fields.LandscapeImg->setVisible(!portrait);
  kboPaperSizeStep(fields, true);
}

void kboPaperSizeStep(const TkboPaperFields& fields, bool turned) {
  // Setting the edits below may signal back into this step; the flag ends such a nested call at
  // once.
  if (*fields.Updating) return;
  *fields.Updating = true;
  const kbo::ScopeGuard done([&fields] { *fields.Updating = false; });
  kboGuarded([&] {
    TkboCustomPrinter& printer = *kboPrinters().Printer();
    const int paper = printer.PaperNameToNumber(fields.SizeCB->currentText());
    double width = 0, height = 0;
    const bool numbers =
        fields.ToMm(fields.WidthE->text(), true, width) && fields.ToMm(fields.HeightE->text(), false, height);
    // A custom size stays as typed unless the sheet is turned and both numbers parse: 100 x 150
    // then goes on as 150 x 100. Other papers need no readable numbers.
    if (paper == kboCustomPaper && (!turned || !numbers)) return;
    if (paper == kboCustomPaper) std::swap(width, height);
    const auto [shownWidth, shownHeight] = kboPaperViewSize(
        printer, paper, width, height, fields.PortraitRB->isChecked() ? poPortrait : poLandscape);
    fields.WidthE->setText(fields.FromMm(shownWidth, true));
    fields.HeightE->setText(fields.FromMm(shownHeight, false));
  });
}
