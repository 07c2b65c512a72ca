// The formatting tool bars' commands: the dispatcher on the sender's tag,
// the colour buttons and their drop-downs, the frame style, the highlight
// editor, the zoom box and the grid buttons.
#include <QAction>
#include <QComboBox>
#include <QPointer>
#include <QToolButton>

#include "designer/controls/kboSelectors.h"
#include "designer/format/kboSampleFormat.h"
#include "designer/popup/kboPopupForm.h"
#include "designer/seams/kboDialogOpeners.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboDesignerUnits.h"
#include "designer/window/kboFormatCommands.h"
#include "designer/workspace/kboDesignerWorkspace.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboPage.h"
#include "model/util/kboMessages.h"
#include "model/util/kboRes.h"
#include "model/util/kboUtils.h"
#include "platform/graphics/kboFont.h"
#include "ui_kboDesignerForm.h"

namespace {

using namespace kboFormatTag;

int TagOf(const QObject* sender) { return sender->property("Tag").toInt(); }

const struct {
  int Tag;
  int Glyph;
  TColor TkboDesignerForm::*Color;
} ColorButtons[] = {{FontColor, 23, &TkboDesignerForm::FontColor},
                    {FillColor, 38, &TkboDesignerForm::FillColor},
                    {FrameColor, 39, &TkboDesignerForm::FrameColor}};

}  // namespace

bool TkboDesignerForm::Down(const char* name) const {
  if (auto* action = FMainWindow->findChild<QAction*>(QString::fromLatin1(name))) return action->isChecked();
  return false;
}

QComboBox* TkboDesignerForm::FormatBox(const char* name) const {
  return FMainWindow->findChild<QComboBox*>(QString::fromLatin1(name));
}

// Reads what Tag needs from the controls; false, with the reason shown and
// nothing changed, when a box holds no value it can take.
bool TkboDesignerForm::ReadFormatValue(QObject* sender, int tag, TkboFormatValue& value) {
  switch (tag) {
    case FontName:
      value.Text = FormatBox("FontNameCB")->currentText();
      return !value.Text.trimmed().isEmpty();
    case FontSize:
      if (const auto size = kboFontSizeOfText(FormatBox("FontSizeCB")->currentText())) {
        value.FontSize = *size;
        return true;
      }
      kboErrorMsg(QStringLiteral("The font size must be a whole number from %1 to %2 points.")
                      .arg(kboMinFontSize)
                      .arg(kboMaxFontSize));
      return false;
    case FrameWidth:
      if (const auto width = kboFrameWidthOfText(FormatBox("FrameWidthCB")->currentText())) {
        value.FrameWidth = *width;
        return true;
      }
      kboErrorMsg(QStringLiteral("The frame width must be a number."));
      return false;
    case Style: {
      QComboBox* box = FormatBox("StyleCB");
      value.NoStyle = box->currentIndex() <= 0;
      value.Text = box->currentText();
      return true;
    }
    default:
      break;
  }
  if (auto* action = qobject_cast<QAction*>(sender)) {
    value.Down = action->isChecked();
    // A dot-matrix item has toggled already when it fires: the state it
    // showed is the other one.
    if (tag >= DmpStyleFirst && tag <= DmpStyleLast) value.Down = !value.Down;
  }
  value.HAlign = Down("TextAlignLeftB")     ? haLeft
                 : Down("TextAlignCenterB") ? haCenter
                 : Down("TextAlignRightB")  ? haRight
                                            : haBlock;
  value.VAlign = Down("TextAlignTopB") ? vaTop : Down("TextAlignMiddleB") ? vaCenter : vaBottom;
  value.Color = FCommandColor;
  value.LineStyle = LastFrameStyle;
  value.Rotation = sender->property("HelpContext").toInt();
  if (FWorkspace) {
    value.GridX = FWorkspace->Model().GridX;
    value.GridY = FWorkspace->Model().GridY;
  }
  return true;
}

void TkboDesignerForm::ToolButtonClick(QObject* sender) {
  if (UpdatingControls || !sender || !Page()) return;
  const int tag = TagOf(sender);
  const QList<TkboComponent*> selected = SelectedObjects();
  TkboFormatValue value;
  if (!ReadFormatValue(sender, tag, value)) {
    UpdateControls();
    return;
  }
  TkboComponent* first = selected.value(0);
  // The editors work on copies; Cancel leaves everything as it was.
  kbo::Owned<TFont> font;
  kbo::Owned<TkboFrame> frame;
  kbo::Owned<TkboComponent> fillHolder;
  if (tag == FontDialog) {
    font = kbo::MakeOwned<TFont>();
    if (first) font->Assign(first->Font());
    if (!kboOpenDialog(TkboDesignerDialog::ddFont, *this, font.get())) return;
    value.Font = font.get();
  } else if (tag == FrameEdit) {
    frame = kbo::MakeOwned<TkboFrame>();
    if (const auto* view = kbo::As<TkboView>(first)) frame->Assign(view->Frame());
    if (!kboOpenDialog(TkboDesignerDialog::ddFrame, *this, frame.get())) return;
    value.Frame = frame.get();
  } else if (tag == FillEdit) {
    // Only views take a fill: the editor starts from the first of them.
    const TkboView* view = nullptr;
    for (TkboComponent* c : selected)
      if ((view = kbo::As<TkboView>(c))) break;
    if (!view) return;
    // A holder of the first view's kind: a shape's editor offers only brushes.
    fillHolder.reset(kbo::As<TkboComponent>(view->ClassType().Create(nullptr)));
    auto* holder = kbo::As<TkboView>(fillHolder.get());
    if (!holder) return;
    holder->SetFill(view->Fill());
    if (!kboOpenDialog(TkboDesignerDialog::ddFill, *this, holder)) return;
    value.Fill = holder->Fill();
  }
  bool changed = false;
  // Read again after the dialogs: the selection lets go of freed objects.
  for (TkboComponent* c : QList<TkboComponent*>(SelectedObjects())) {
    if (!c || c->Restrictions().Contains(rfDontModify)) continue;
    kboApplyFormat(tag, value, *c);
    if (tag == kboFormatTag::FillColor && kbo::As<TkboDialogPage>(c) && FWorkspace)
      FWorkspace->Model().SetColor(value.Color);
    if (auto* memo = kbo::As<TkboCustomMemoView>(c)) {
      if (kboFormatDetachesStyle(tag)) {
        memo->SetStyle(QString());
        if (QComboBox* styles = FormatBox("StyleCB")) styles->setCurrentIndex(0);
      }
      FSampleFormat->TakeFrom(memo);
    }
    changed = true;
  }
  if (!changed) return;
  ModifiedBy = this;
  // The controls are filled from the selection again, which every kind of
  // change that shows in them needs.
  SetModified(true);
}

void TkboDesignerForm::ColorButtonClick(QWidget* button) {
  const int tag = TagOf(button);
  for (const auto& entry : ColorButtons)
    if (entry.Tag == tag) FCommandColor = this->*entry.Color;
  ToolButtonClick(button);
}

TkboColorSelector* TkboDesignerForm::ColorPopupMenuPopup(QWidget* button) {
  // The click that closed a popup must not open it again.
  if (PopupJustClosed(kboColorReopenGuardMs)) return nullptr;
  TkboColorSelector* selector = ShowColorSelector(button);
  selector->setProperty("Tag", TagOf(button));
  QPointer<TkboColorSelector> guard(selector);
  selector->OnChanged = [this, guard](QWidget*) {
    if (guard) ColorChosen(guard);
  };
  return selector;
}

void TkboDesignerForm::ColorChosen(TkboColorSelector* selector) {
  FCommandColor = selector->Color();
  const int tag = TagOf(selector);
  for (const auto& entry : ColorButtons) {
    if (entry.Tag == tag) this->*entry.Color = FCommandColor;
    UpdateColorGlyph(entry.Glyph, this->*entry.Color);
  }
  RefreshColorGlyphs();
  ToolButtonClick(selector);
}

void TkboDesignerForm::RefreshColorGlyphs() {
  static const char* const names[] = {"FontColorB", "FillColorB", "FrameColorB"};
  for (int i = 0; i < 3; ++i)
    if (auto* button = FMainWindow->findChild<QToolButton*>(QString::fromLatin1(names[i])))
      kboResources().SetGlyph(button, ColorButtons[i].Glyph);
}

TkboLineSelector* TkboDesignerForm::FrameStyleBClick() {
  auto* button = FMainWindow->findChild<QToolButton*>(QStringLiteral("FrameStyleB"));
  if (!button) return nullptr;
  auto* selector = new TkboLineSelector(button);
  selector->setProperty("Tag", FrameStyle);
  QPointer<TkboLineSelector> guard(selector);
  selector->OnChanged = [this, guard](QWidget*) {
    if (!guard) return;
    LastFrameStyle = TkboFrameStyle(guard->Style());
    ToolButtonClick(guard);
  };
  return selector;
}

// The editor works on the first selected text object; the others take its
// highlights. A selection without text objects has none to edit.
void TkboDesignerForm::HighlightBClick() {
  if (UpdatingControls || !Page()) return;
  const QList<TkboComponent*> selected = SelectedObjects();
  TkboCustomMemoView* first = nullptr;
  for (TkboComponent* c : selected)
    if ((first = kbo::As<TkboCustomMemoView>(c))) break;
  if (!first || !kboOpenDialog(TkboDesignerDialog::ddHighlight, *this, first)) return;
  for (TkboComponent* c : selected)
    if (auto* memo = kbo::As<TkboMemoView>(c); memo && memo != first)
      memo->Highlights()->Assign(first->Highlights());
  ModifiedBy = this;
  SetModified(true);
}

// The fitting entries measure the scroll box; anything else is a
// percentage, typed or chosen.
void TkboDesignerForm::ScaleCBClick(const QString& text) {
  if (UpdatingControls) return;
  QComboBox* box = FUi->ScaleCB;
  QString number = text;
  const auto* page = kbo::As<TkboReportPage>(Page());
  for (const auto fit : {TkboZoomFit::zfPageWidth, TkboZoomFit::zfWholePage}) {
    if (text != box->itemText(ScaleFitIndex + int(fit))) continue;
    if (!page) return;
    const int percent = kboZoomPercent(fit, page->PaperWidth(), page->PaperHeight(), FUi->ScrollBox->size());
    if (percent <= 0) return;
    number = QString::number(percent);
  }
  number = kboZoomNumberText(number);
  if (number.isEmpty()) return;
  if (!kboIsValidFloat(number)) {
    // Text that is no percentage puts the zoom back.
    box->setCurrentText(kboScaleText(FCore->Settings().Scale));
    return;
  }
  // The box also commits its text when it loses the focus: an unchanged
  // zoom changes nothing.
  if (const double scale = kboStrToFloat(number) / 100; scale != FCore->Settings().Scale) SetScale(scale);
  box->setCurrentText(kboScaleText(FCore->Settings().Scale));
  FUi->ScrollBox->setFocus();
}

void TkboDesignerForm::ShowGridBClick() {
  if (auto* button = FMainWindow->findChild<QAction*>(QStringLiteral("ShowGridB")))
    SetShowGrid(button->isChecked());
}

void TkboDesignerForm::AlignToGridBClick() {
  if (auto* button = FMainWindow->findChild<QAction*>(QStringLiteral("AlignToGridB")))
    SetGridAlign(button->isChecked());
}
