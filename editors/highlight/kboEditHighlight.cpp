/*
 * Edits an ordered list of highlights on a copy and hands it to the text object on OK. Load fills
 * the copy, the buttons change it at once, and Apply writes it back. A row in the list box and its
 * highlight share one index, so a change of count or order is followed by FillList and then
 * Select. UpdateControls shows the current highlight in the switches and the sample, and FUpdating
 * keeps the signals this causes from being taken for user input.
 */
#include "editors/highlight/kboEditHighlight.h"

#include <QIcon>
#include <QPushButton>
#include <utility>

#include "editors/common/kboPanelDialog.h"
#include "editors/fill/kboEditFill.h"
#include "editors/frame/kboEditFrame.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/objects/kboMemoView.h"
#include "model/util/kboRes.h"
#include "platform/ui/kboCommonDialogs.h"
#include "platform/ui/kboDialogs.h"

namespace {

constexpr TkboCaption PanelCaptions[] = {
    {"ConditionsGB", "4601"}, {"AddB", "4602"},    {"DeleteB", "4603"},
    {"EditB", "4604"},        {"StyleGB", "4605"}, {"FrameB", "4606"},
    {"FillB", "4607"},        {"FontB", "4608"},   {"VisibleCB", "4609"},
};
constexpr TkboCaption DialogCaptions[] = {{"", "4600"}, {"OKB", "1"}, {"CancelB", "2"}};

// A new condition starts as this text.
const QString NewCondition = QStringLiteral("Value = 0");

}  // namespace

TkboHighlightEditorPanel::TkboHighlightEditorPanel(TkboCustomDesigner* designer, QWidget* parent)
    : QWidget(parent), FDesigner(designer), FHighlights(kbo::MakeOwned<TkboHighlightCollection>()) {
  setupUi(this);
  kboApplyCaptions(*this, PanelCaptions);
  const struct {
    QToolButton* Button;
    int Image;
  } glyphs[] = {{FrameB, 36}, {FillB, 38}, {FontB, 59}, {UpB, 100}, {DownB, 101}};
  for (const auto& glyph : glyphs) kboResources().SetGlyph(glyph.Button, glyph.Image);

  // Clearing and refilling the list changes the current row too; those changes are skipped, and
  // the Select that follows brings the controls up to date.
  connect(HighlightsLB, &QListWidget::currentRowChanged, this, [this] {
    if (!FUpdating) UpdateControls();
  });
  connect(AddB, &QPushButton::clicked, this, [this] { AddBClick(); });
  connect(EditB, &QPushButton::clicked, this, [this] { EditBClick(); });
  connect(DeleteB, &QPushButton::clicked, this, [this] { DeleteBClick(); });
  connect(UpB, &QToolButton::clicked, this, [this] { UpBClick(); });
  connect(DownB, &QToolButton::clicked, this, [this] { DownBClick(); });
  connect(FrameB, &QToolButton::clicked, this, [this] { FrameBClick(); });
  connect(FillB, &QToolButton::clicked, this, [this] { FillBClick(); });
  connect(FontB, &QToolButton::clicked, this, [this] { FontBClick(); });
  const struct {
    QCheckBox* Box;
    void (TkboHighlight::*Set)(bool);
  } switches[] = {{FrameCB, &TkboHighlight::SetApplyFrame},
                  {FillCB, &TkboHighlight::SetApplyFill},
                  {FontCB, &TkboHighlight::SetApplyFont},
                  {VisibleCB, &TkboHighlight::SetVisible}};
  // One handler serves the four switches through a pointer to the setter. toggled also fires for
  // setChecked in UpdateControls, so without the FUpdating test merely showing another highlight
  // could write to it. The closing UpdateControls enables or disables the matching style button.
  for (const auto& s : switches)
    connect(s.Box, &QCheckBox::toggled, this, [this, set = s.Set](bool on) {
      if (FUpdating || !Current()) return;
      (Current()->*set)(on);
      UpdateControls();
    });
  UpdateControls();
}

TkboHighlightEditorPanel::~TkboHighlightEditorPanel() = default;

std::span<const TkboCaption> TkboHighlightEditorPanel::Captions() { return PanelCaptions; }

void TkboHighlightEditorPanel::Load(TkboCustomMemoView* memo) {
  FMemo = memo;
  FHighlights->Assign(memo ? memo->Highlights() : nullptr);
  // Drops the lone highlight without a condition from the copy only; Apply adds a default one
  // again if the list is still empty.
  if (FHighlights->Count() == 1 && FHighlights->Items(0)->Condition().isEmpty()) FHighlights->Delete(0);
  FillList();
  Select(0);
}

void TkboHighlightEditorPanel::Apply(int modalResult) {
  if (modalResult != mrOk || !FMemo) return;
  if (FHighlights->Count() == 0) FHighlights->Add();
  FMemo->Highlights()->Assign(FHighlights.get());
}

TkboHighlight* TkboHighlightEditorPanel::Current() const {
  const int row = HighlightsLB->currentRow();
  // The row is checked against the collection as well, since the list box can be one step behind.
  // With two highlights and row 1 just deleted, the list still says 1 until FillList runs, and the
  // result is null.
  return row >= 0 && row < FHighlights->Count() ? FHighlights->Items(row) : nullptr;
}

void TkboHighlightEditorPanel::AddBClick() {
  const QString condition = FDesigner ? FDesigner->InsertExpression(NewCondition) : QString();
  // An empty answer adds nothing, so the list does not gain a highlight without a condition this
  // way.
  if (condition.isEmpty()) return;
  static_cast<TkboHighlight*>(FHighlights->Add())->SetCondition(condition);
  FillList();
  Select(FHighlights->Count() - 1);
}

void TkboHighlightEditorPanel::EditBClick() {
  TkboHighlight* highlight = Current();
  if (!highlight || !FDesigner) return;
  const QString condition = FDesigner->InsertExpression(highlight->Condition());
  if (condition.isEmpty()) return;
  highlight->SetCondition(condition);
  // Count and order are unchanged, so the one row is rewritten without FillList and the selection
  // stays. Current() was not null, which means the list has a current item.
  HighlightsLB->currentItem()->setText(condition);
}

void TkboHighlightEditorPanel::DeleteBClick() {
  const int row = HighlightsLB->currentRow();
  if (!Current()) return;
  FHighlights->Delete(row);
  FillList();
  // Selects the highlight that moved into the gap, or the new last one. Of three rows, deleting
  // row 0 selects row 0 and deleting row 2 selects min(2, 1) = 1. Deleting the only row gives -1,
  // no selection.
  Select(std::min(row, FHighlights->Count() - 1));
}

void TkboHighlightEditorPanel::UpBClick() { Move(-1); }
void TkboHighlightEditorPanel::DownBClick() { Move(1); }

void TkboHighlightEditorPanel::Move(int by) {
  const int row = HighlightsLB->currentRow();
  const int to = row + by;
  // With nothing selected the row is -1, and moving by 1 would give 0, which is inside the range;
  // the Current() test stops that case.
  if (!Current() || to < 0 || to >= FHighlights->Count()) return;
  // Moving B down in A, B, C gives A, C, B. The list is rebuilt in that order and row 2 is
  // selected, so B stays current.
  FHighlights->Items(row)->SetIndex(to);
  FillList();
  Select(to);
}

void TkboHighlightEditorPanel::FrameBClick() {
  // The frame dialog writes into the panel's copy, so Cancel in the outer dialog still discards
  // the change. The sample already holds this highlight and only needs a repaint.
  if (TkboHighlight* highlight = Current(); highlight && kboEditFrame(*highlight->Frame(), this))
    PaintBox1->update();
}

void TkboHighlightEditorPanel::FillBClick() {
  TkboHighlight* highlight = Current();
  if (!highlight) return;
  TkboFillEditorForm form(this);
  form.SetFill(highlight->Fill());
  // OK without a fill to hand over counts as no change.
  if (kboShowDialog(form) != mrOk || !form.GetFill()) return;
  highlight->SetFill(form.GetFill());
  PaintBox1->update();
}

void TkboHighlightEditorPanel::FontBClick() {
  TkboHighlight* highlight = Current();
  if (!highlight) return;
  TFontDialog dialog(nullptr);
  dialog.SetFont(highlight->Font());
  if (!dialog.Execute()) return;
  highlight->SetFont(dialog.Font());
  PaintBox1->update();
}

void TkboHighlightEditorPanel::Select(int row) {
  HighlightsLB->setCurrentRow(row < HighlightsLB->count() ? row : -1);
  // Called even though the row signal may have done so already. After the last highlight is
  // deleted the row is -1 before and after, no signal comes, and the sample would keep a pointer
  // to the deleted highlight.
  UpdateControls();
}

void TkboHighlightEditorPanel::FillList() {
  // Guards against UpdateControls running for a half filled list.
  const bool updating = std::exchange(FUpdating, true);
  HighlightsLB->clear();
  for (int i = 0; i < FHighlights->Count(); ++i) HighlightsLB->addItem(FHighlights->Items(i)->Condition());
  FUpdating = updating;
}

void TkboHighlightEditorPanel::UpdateControls() {
  const bool updating = std::exchange(FUpdating, true);
  TkboHighlight* highlight = Current();
  const int row = HighlightsLB->currentRow();
  for (QWidget* control : std::initializer_list<QWidget*>{DeleteB, EditB, FrameCB, FillCB, FontCB, VisibleCB})
    control->setEnabled(highlight);
  UpB->setEnabled(highlight && row > 0);
  DownB->setEnabled(highlight && row < FHighlights->Count() - 1);
  FrameCB->setChecked(highlight && highlight->ApplyFrame());
  FillCB->setChecked(highlight && highlight->ApplyFill());
  FontCB->setChecked(highlight && highlight->ApplyFont());
  VisibleCB->setChecked(highlight && highlight->Visible());
  // These three read the check boxes, so they come after the boxes are set. Without a highlight
  // the boxes are off and the buttons are disabled as well.
  FrameB->setEnabled(FrameCB->isChecked());
  FillB->setEnabled(FillCB->isChecked());
  FontB->setEnabled(FontCB->isChecked());
  PaintBox1->SetHighlight(highlight);
  FUpdating = updating;
}

// The panel is a child of the dialog, so Qt deletes it with the dialog and FPanel is a plain
// pointer. The buttons are made by the layout call, which therefore comes before the captions that
// name OKB and CancelB.
TkboHighlightEditorForm::TkboHighlightEditorForm(TkboCustomDesigner* designer, QWidget* parent)
    : QDialog(parent), FPanel(new TkboHighlightEditorPanel(designer, this)) {
  const TkboPanelButtons buttons = kboLayOutPanelDialog(*this, *FPanel, QStringLiteral("OKB"));
  FOKB = buttons.Ok;
  FCancelB = buttons.Cancel;
  kboSetupDialog(*this, DialogCaptions);
}

bool kboEditHighlights(TkboCustomMemoView& memo, TkboCustomDesigner* designer, QWidget* parent) {
  TkboHighlightEditorForm form(designer, parent);
  form.Panel()->Load(&memo);
  const int result = kboShowDialog(form);
  form.Panel()->Apply(result);
  return result == mrOk;
}

bool kboOpenHighlightEditor(TkboCustomDesigner& designer, TObject* object) {
  auto* memo = kbo::As<TkboCustomMemoView>(object);
  return memo && kboEditHighlights(*memo, &designer, kboDialogParent(&designer));
}
