// The tool bars, commands and status panels 1 and 2 after every selection
// change, modification and page change; the style list, the script
// language's settings and the paste state.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QToolButton>

#include "designer/clipboard/kboClipboard.h"
#include "designer/core/kboDesignerCore.h"
#include "designer/core/kboDesignerUnits.h"
#include "designer/seams/kboToolWindows.h"
#include "designer/undo/kboUndoBuffer.h"
#include "designer/window/kboCodeCommands.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerControlState.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboDesignerStatusBar.h"
#include "designer/window/kboDisplayCommands.h"
#include "designer/window/kboFormatBars.h"
#include "designer/window/kboFormatCommands.h"
#include "designer/workspace/kboDesignerWorkspace.h"
#include "model/objects/kboFrame.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/report/kboStyles.h"
#include "model/util/kboRes.h"
#include "model/util/kboUtils.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/kernel/kboStringList.h"
#include "platform/ui/kboCommonDialogs.h"
#include "platform/values/kboMath.h"
#include "ui_kboDesignerForm.h"

namespace {

// The tool buttons of the formatting bars are actions or buttons; either
// takes a down state and an enabled state here.
void SetDown(QObject* control, bool down) {
  // Both casts are tried, and an object that is neither kind, or null, is passed over.
  if (auto* action = qobject_cast<QAction*>(control)) action->setChecked(down);
  if (auto* button = qobject_cast<QAbstractButton*>(control)) button->setChecked(down);
}

// The widget cast is wider than the one in SetDown, so combo boxes can be disabled here too.
void SetEnabled(QObject* control, bool enabled) {
  if (auto* action = qobject_cast<QAction*>(control)) action->setEnabled(enabled);
  if (auto* widget = qobject_cast<QWidget*>(control)) widget->setEnabled(enabled);
  // A disabled tool button is shown raised.
  if (!enabled) SetDown(control, false);
}

using namespace kboFormatTag;

// By the memo's horizontal, then vertical alignment.
const int AlignButtons[] = {TextAlignLeft, TextAlignRight,  TextAlignCenter, TextAlignBlock,
                            TextAlignTop,  TextAlignBottom, TextAlignMiddle};
// By the frame's sides.
const int FrameButtons[] = {FrameLeft, FrameRight, FrameTop, FrameBottom};

}  // namespace

// Shows the first selected object's font, alignment, style and frame on the bars when exactly one
// object is selected, then lets ApplyControlState decide what is usable.
void TkboDesignerForm::UpdateControls() {
  // Nothing before the window has made its parts.
  if (!FDesignerClipboard) return;
  // Lowers the flag on every way out, an exception included. The flag is up while the boxes and
  // buttons are set from the selection and not by the user.
  const kbo::ScopeGuard done([this] { UpdatingControls = false; });
  UpdatingControls = true;
  const auto down = [this](int id, bool value) {
    if (QObject* control = FCommands->Control(id)) SetDown(control, value);
  };
  // A control that does not exist or is not a combo box is skipped.
  const auto text = [this](int id, const QString& value) {
    if (auto* box = qobject_cast<QComboBox*>(FCommands->Control(id))) box->setCurrentText(value);
  };
  // The code page has no selection.
  const QList<TkboComponent*> selected = Page() ? SelectedObjects().Live() : QList<TkboComponent*>();
  TkboComponent* f = selected.value(0);
  const int n = int(selected.size());
  // None and several are treated alike: the texts are blanked and the buttons raised, since there
  // is no single value to show.
  if (n != 1) {
    for (const int id : {FontName, FontSize, FrameWidth}) text(id, QString());
    for (const int id : {Bold, Italic, Underline, FrameEdit}) down(id, false);
    for (const int id : AlignButtons) down(id, false);
    for (const int id : FrameButtons) down(id, false);
  } else if (f) {
    // An object without a font leaves the font controls as they were.
    if (const TFont* font = f->Font()) {
      text(FontName, font->Name());
      text(FontSize, QString::number(font->Size()));
      down(Bold, font->Style().Contains(fsBold));
      down(Italic, font->Style().Contains(fsItalic));
      down(Underline, font->Style().Contains(fsUnderline));
    }
    if (const auto* memo = kbo::As<TkboCustomMemoView>(f)) {
      // The enum's number is the index into AlignButtons: horizontal value 2 presses
      // TextAlignCenter. Vertical values start at index 4, so value 1 presses TextAlignBottom. The
      // table must keep the order of the enums.
      for (int i = 0; i < 4; ++i) down(AlignButtons[i], int(memo->HAlign()) == i);
      for (int i = 0; i < 3; ++i) down(AlignButtons[4 + i], int(memo->VAlign()) == i);
      if (!kbo::As<TkboDMPMemoView>(f)) {
        auto* styles = qobject_cast<QComboBox*>(FCommands->Control(Style));
        // An empty style name shows the first item, which UpdateStyles reserves for "no style".
        if (styles) styles->setCurrentText(memo->Style().isEmpty() ? styles->itemText(0) : memo->Style());
      }
    }
    if (const TkboFrame* frame = kboFormatFrameOf(f)) {
      // The side's number is both the frame type and the index into FrameButtons, so the two
      // orders must agree.
      for (int i = 0; i < 4; ++i) down(FrameButtons[i], frame->Typ().Contains(TkboFrameType(i)));
      text(FrameWidth, FloatToStr(frame->Width()));
    }
  }
  // Must follow the down states set above: disabling a button also raises it, and a later SetDown
  // would press it again.
  ApplyControlState(selected);
  if (TkboDesignerStatusBar* status = FCommands->Display().StatusPanels())
    status->SetSelectionText(kboSelectionDescription(*Report(), f, n));
  // Panel 1 follows the selection as it now lies, whoever changed it: a
  // drop, a layout that put a band back, an editor.
  if (FWorkspace && Page() && FWorkspace->Model().Page() == Page()) FWorkspace->Model().NotifyPosition();
  // What the state enabled again stays locked while a script runs.
  if (FCore->ScriptRunning()) FCommands->Code().LockForRun(true);
}

// Collects what the decision depends on into one input, lets kboControlState work out the result,
// and only then touches the controls. On the code page the selection passed in is empty.
void TkboDesignerForm::ApplyControlState(const QList<TkboComponent*>& selected) {
  TkboControlStateInput input;
  input.Report = Report();
  input.Page = Page();
  input.Selected = selected;
  input.ObjectsCount = int(Objects().size());
  input.UndoCount = FCore->UndoBuffer().UndoCount();
  input.RedoCount = FCore->UndoBuffer().RedoCount();
  input.Modified = Modified();
  // Without designer options the restrictions keep their default.
  if (const TkboDesigner* options = kboDesignerOptions()) input.Restrictions = options->Restrictions;
  const TkboControlState state = kboControlState(input);
  // A control that the window does not have is skipped, so the state may name more than there are.
  for (auto it = state.Enabled.cbegin(); it != state.Enabled.cend(); ++it)
    if (QObject* control = FCommands->Control(it.key())) SetEnabled(control, it.value());
  if (QAction* tabOrder = FCommands->Action(cmTabOrder)) tabOrder->setVisible(state.TabOrderVisible);
  for (const TkboCommandId id : {cmRevertInherited, cmRevertInheritedChild})
    if (QAction* revert = FCommands->Action(id)) revert->setVisible(state.RevertInheritedVisible);
  // A null menu takes the drop-down away again when the state no longer asks for it.
  if (auto* fontB = qobject_cast<QToolButton*>(FCommands->Control(FontDialog)))
    fontB->setMenu(state.FontDropDown ? FCommands->FormatBars().DmpPopup() : nullptr);
  // Each item shows one bit of the style: a value of 5 checks items 0 and 2 and clears the others.
  for (int bit = 0; bit < 9; ++bit)
    if (QAction* item = FCommands->FormatBars().DmpStyleItem(bit))
      item->setChecked(state.DmpFontStyle & (1u << bit));
  // Comes last so that the clipboard has the final word on the paste command, whatever the loop
  // above set.
  UpdatePasteState();
}

// On the code page paste is enabled without asking the designer's clipboard; on a report page that
// clipboard must have something to paste. Before the clipboard exists nothing changes.
void TkboDesignerForm::UpdatePasteState() {
  if (FDesignerClipboard)
    FCommands->Action(cmPaste)->setEnabled(!Page() || FDesignerClipboard->PasteAvailable());
}

// Refills the box from the report's styles. The "no style" entry must stay first, because
// UpdateControls shows item 0 for a memo without a style.
void TkboDesignerForm::UpdateStyles() {
  auto* box = qobject_cast<QComboBox*>(FCommands->Control(Style));
  if (!box) return;
  TStringList names;
  Report()->Styles()->GetList(names);
  box->clear();
  box->addItem(kboResources().Get(QStringLiteral("dsNoStyle")));
  for (int i = 0; i < names.Count(); ++i) box->addItem(names[i]);
}
