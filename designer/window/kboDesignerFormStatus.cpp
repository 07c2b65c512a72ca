// The status line and the unit switch, the zoom box and Ctrl with the
// wheel, the wheel's scrolling and the rulers' offsets from the workspace.
#include <QComboBox>
#include <QScrollBar>
#include <QStatusBar>
#include <QWheelEvent>

#include "designer/controls/kboRuler.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboDesignerStatusBar.h"
#include "designer/window/kboEventHook.h"
#include "designer/window/kboFormatBars.h"
#include "designer/workspace/kboDesignerWorkspace.h"
#include "model/util/kboErrorGuard.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "platform/graphics/kboUnits.h"
#include "ui_kboDesignerForm.h"

namespace {

constexpr int WheelScrollStep = 16;

}  // namespace

void TkboDesignerForm::CreateStatusBar() {
  const bool highDpi = kboHighDpi(screen());
  FStatusPanels = new TkboDesignerStatusBar(FUi->StatusBar, highDpi);
  FUi->StatusBar->addWidget(FStatusPanels, 1);
  FStatusPanels->OnUnitsDblClick = [this] { kboGuarded([this] { StatusBarDblClick(); }); };
}

// A typed or chosen zoom goes to ScaleCBClick, with the fitting entries.
void TkboDesignerForm::CreateScaleBox() {
  QComboBox* box = FUi->ScaleCB;
  QObject::connect(box, &QComboBox::textActivated, this,
                   kboGuardedSlot([this](const QString& text) { FFormatBars->ScaleCBClick(text); }));
  // Ctrl with the wheel zooms wherever the page is; the wheel alone scrolls.
  TkboEventHook::Install(FUi->ScrollBox->viewport(), [this](QEvent* event) {
    if (event->type() != QEvent::Wheel) return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    const int delta = wheel->angleDelta().y();
    if (wheel->modifiers() & Qt::ControlModifier) {
      kboGuarded([&] { WheelZoom(delta); });
    } else if (delta != 0) {
      QScrollBar* bar = FUi->ScrollBox->verticalScrollBar();
      bar->setValue(bar->value() + (delta > 0 ? -WheelScrollStep : WheelScrollStep));
    }
    return true;
  });
  // The rulers follow the workspace as it scrolls and the box as it resizes.
  const auto offsets = [this] {
    if (!FWorkspace) return;
    const int left = FWorkspace->x(), top = FWorkspace->y();
    FUi->TopRuler->SetOffset(left < 0 ? 2 : left + 2);
    FUi->TopRuler->SetStart(left < 0 ? -left : 0);
    FLeftRuler->SetOffset(top < 0 ? 2 : top + 2);
    FLeftRuler->SetStart(top < 0 ? -top : 0);
  };
  FWorkspace->Model().OnMoved = offsets;
  TkboEventHook::Install(FUi->ScrollBox, [offsets](QEvent* event) {
    if (event->type() == QEvent::Resize) offsets();
    return false;
  });
}

// Dot-matrix pages keep characters and dialog pages pixels; from
// characters on a report page the cycle starts again at centimetres.
void TkboDesignerForm::StatusBarDblClick() {
  if (!FWorkspace) return;
  if (FWorkspace->Model().GridType() == gtDialog || kbo::As<TkboDMPPage>(Page())) return;
  const TkboDesignerUnits units = FCore->Units();
  const TkboDesignerUnits next = units == duCM ? duInches : units == duInches ? duPixels : duCM;
  SetUnits(next);
  FCore->SetReportPageUnits(next);
}
