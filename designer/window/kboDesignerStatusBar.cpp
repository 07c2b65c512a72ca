#include "designer/window/kboDesignerStatusBar.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include "model/util/kboRes.h"

namespace {

constexpr int PositionGlyph = 62, SizeGlyph = 63;

// Panel 1: the glyphs and texts at the places of the original panel.
class TPositionPanel : public QWidget {
 public:
  TPositionPanel(QWidget* parent, const TkboDesignerStatusBar::TTexts& texts)
      : QWidget(parent), FTexts(texts) {
    setObjectName(QStringLiteral("PositionPanel"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, palette().window());
    TImageList& images = kboResources().DesignButtonImages();
    const int top = (r.height() - images.Height()) / 2;
    const int baseline = top + 1;
    const auto text = [&](int x, const QString& s) {
      p.drawText(QRect(x, baseline, r.width() - x, images.Height()), Qt::AlignLeft | Qt::AlignVCenter, s);
    };
    if (!FTexts[0].isEmpty()) {
      p.drawPixmap(2, top - 1, images.Pixmap(PositionGlyph));
      text(20, FTexts[0]);
    }
    if (!FTexts[1].isEmpty()) {
      p.drawPixmap(110, top - 1, images.Pixmap(SizeGlyph));
      text(130, FTexts[1]);
    }
    if (!FTexts[2].isEmpty()) text(110, FTexts[2]);
  }

 private:
  const TkboDesignerStatusBar::TTexts& FTexts;
};

}  // namespace

TkboDesignerStatusBar::TkboDesignerStatusBar(QWidget* parent, bool highDpi)
    : QWidget(parent),
      FUnits(new QLabel(this)),
      FPosition(new TPositionPanel(this, FTexts)),
      FSelection(new QLabel(this)) {
  setObjectName(QStringLiteral("StatusPanels"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  FUnits->setObjectName(QStringLiteral("UnitsPanel"));
  // At least the panel's width; a larger font widens it.
  FUnits->setMinimumWidth(highDpi ? 100 : 75);
  FPosition->setFixedWidth(highDpi ? 280 : 230);
  FSelection->setObjectName(QStringLiteral("SelectionPanel"));
  FSelection->setMinimumWidth(50);
  FSelection->setTextFormat(Qt::PlainText);
  for (QLabel* label : {FUnits, FSelection}) label->setFrameShape(QFrame::StyledPanel);
  // The bar takes the clicks, so that it knows on which panel they fell.
  for (QWidget* panel : {static_cast<QWidget*>(FUnits), FPosition, static_cast<QWidget*>(FSelection)})
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);
  layout->addWidget(FUnits);
  layout->addWidget(FPosition);
  layout->addWidget(FSelection, 1);
}

void TkboDesignerStatusBar::SetUnitsText(const QString& text) { FUnits->setText(text); }

void TkboDesignerStatusBar::SetPositionTexts(const TTexts& texts) {
  FTexts = texts;
  QStringList shown;
  for (const QString& s : texts)
    if (!s.isEmpty()) shown << s;
  FPosition->setAccessibleName(shown.join(QStringLiteral("  ")));
  // Painted at once: a drag moves faster than the event loop repaints.
  FPosition->repaint();
}

void TkboDesignerStatusBar::SetSelectionText(const QString& text) { FSelection->setText(text); }

// The second press of the double click is the press that counts.
void TkboDesignerStatusBar::mouseDoubleClickEvent(QMouseEvent* event) {
  if (FUnits->geometry().contains(event->position().toPoint()) && OnUnitsDblClick) OnUnitsDblClick();
}
