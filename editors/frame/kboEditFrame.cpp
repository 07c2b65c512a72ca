/*
 * Runs the frame dialog on a private copy, so the caller's frame changes only after OK. SetFrame
 * fills the copy and the line controls; a click on a side button or on the sample ends up in
 * FrameLineClick, while the shadow controls write straight to the copy. Whatever changes the copy
 * then calls UpdateControls, which sets the side buttons, the shadow controls and the sample from
 * it. The line width, style and colour controls are left alone there: they hold the current line
 * and are read when a side or the all button is clicked.
 */
#include "editors/frame/kboEditFrame.h"

#include <QIcon>
#include <utility>

#include "editors/common/kboNumberField.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/util/kboRes.h"
#include "platform/ui/kboDialogs.h"
#include "platform/values/kboMath.h"

namespace {

constexpr TkboCaption FrameEditorCaptions[] = {
    {"", "5200"},
    {"FrameGB", "5201"},
    {"LineGB", "5202"},
    {"ShadowCB", "5203"},
    {"ShadowWidthL", "5215"},
    {"ShadowColorL", "5214"},
    {"LineStyleL", "5211"},
    {"LineWidthL", "5215"},
    {"LineColorL", "5214"},
    {"HintL", "5216"},
    {"OkB", "1"},
    {"CancelB", "2"},
};

// The widths both lists offer; the texts keep their decimal comma.
const char* const WidthItems[] = {"0,1", "0,5", "1", "1,5", "2", "3", "4", "5"};

// The bottom line is returned after the switch, so a value outside the enumeration also gets a
// line and never a null pointer.
TkboFrameLine* SideLine(TkboFrame& frame, TkboFrameType side) {
  switch (side) {
    case ftLeft:
      return frame.LeftLine();
    case ftRight:
      return frame.RightLine();
    case ftTop:
      return frame.TopLine();
    case ftBottom:
      break;
  }
  return frame.BottomLine();
}

}  // namespace

TkboFrameEditorForm::TkboFrameEditorForm(QWidget* parent)
    : QDialog(parent), FFrame(kbo::MakeOwned<TkboFrame>()) {
  setupUi(this);
  kboSetupDialog(*this, FrameEditorCaptions);
  const struct {
    QToolButton* Button;
    int Image;
  } glyphs[] = {{FrameAllB, 36},    {FrameNoB, 37},   {FrameTopB, 32},
                {FrameBottomB, 33}, {FrameLeftB, 34}, {FrameRightB, 35}};
  for (const auto& glyph : glyphs) kboResources().SetGlyph(glyph.Button, glyph.Image);
  // Filling comes before the connections below: the first item added to an empty combo box becomes
  // current and changes its text, which would otherwise reach ShadowWidthCBChange.
  for (QComboBox* list : {ShadowWidthCB, LineWidthCB})
    for (const char* width : WidthItems) list->addItem(QLatin1String(width));

  // The sample gets this pointer once. Later loads assign into the same object, so the pointer
  // stays good; replacing FFrame itself would need another SetFrame call here.
  FrameSample->SetFrame(FFrame.get());
  FrameSample->OnFrameLineClicked = [this](TkboFrameType side, bool on) { FrameLineClick(side, on); };
  const struct {
    QToolButton* Button;
    TkboFrameType Side;
  } sides[] = {{FrameTopB, ftTop}, {FrameBottomB, ftBottom}, {FrameLeftB, ftLeft}, {FrameRightB, ftRight}};
  // The signal is clicked and not toggled, since UpdateControls calls setChecked on these buttons
  // and that must not count as a user's click. The flag is the button's state after the click.
  for (const auto& side : sides)
    connect(side.Button, &QToolButton::clicked, this,
            [this, s = side.Side](bool down) { FrameLineClick(s, down); });
  connect(FrameAllB, &QToolButton::clicked, this, [this] { FrameAllBClick(); });
  connect(FrameNoB, &QToolButton::clicked, this, [this] { FrameNoBClick(); });
  connect(ShadowCB, &QCheckBox::clicked, this, [this](bool on) {
    FFrame->SetDropShadow(on);
    UpdateControls();
  });
  connect(ShadowWidthCB, &QComboBox::editTextChanged, this,
          [this](const QString& text) { ShadowWidthCBChange(text); });
  ShadowColorCB->OnColorChanged = [this](QWidget*) {
    FFrame->SetShadowColor(ShadowColorCB->Color());
    UpdateControls();
  };
  connect(OkB, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(CancelB, &QPushButton::clicked, this, [this] { done(mrCancel); });
  UpdateControls();
}

TkboFrameEditorForm::~TkboFrameEditorForm() = default;

std::span<const TkboCaption> TkboFrameEditorForm::Captions() { return FrameEditorCaptions; }

void TkboFrameEditorForm::SetFrame(TkboFrame* value) {
  // The copy is filled first, because the line controls below are read from it and not from the
  // argument.
  FFrame->Assign(value);
  LineWidthCB->setEditText(FloatToStr(FFrame->Width()));
  LineColorCB->SetColor(FFrame->Color());
  LineStyleC->SetStyle(int(FFrame->Style()));
  UpdateControls();
}

void TkboFrameEditorForm::FrameLineClick(TkboFrameType side, bool on) {
  const std::optional<double> width =
      kboReadNumberField(*LineWidthCB, LineWidthCB->currentText(), kboFrameWidthRange);
  if (width) {
    const auto style = TkboFrameStyle(LineStyleC->Style());
    const TColor color = LineColorCB->Color();
    TkboFrameLine* line = SideLine(*FFrame, side);
    // The set is changed locally and written back once. Example: the left side is drawn with width
    // 1 and the current width is 2. Clicking its pressed button gives on = false, but the widths
    // differ, so the side stays and takes width 2. A second click finds style, width and colour
    // equal and removes it.
    TkboFrameTypes typ = FFrame->Typ();
    // Exact comparison: the width is the one the same text gave before.
    if (!on && line->Style() == style && line->Width() == *width && line->Color() == color) {
      typ.Exclude(side);
    } else {
      typ.Include(side);
      line->SetStyle(style);
      line->SetWidth(*width);
      line->SetColor(color);
    }
    FFrame->SetTyp(typ);
  }
  // Needed even when the width was refused: the clicked button has already toggled itself and must
  // go back to what the copy says.
  UpdateControls();
}

// The width is read before anything is written, so an unusable one leaves the sides and their
// lines as they were.
void TkboFrameEditorForm::FrameAllBClick() {
  const std::optional<double> width =
      kboReadNumberField(*LineWidthCB, LineWidthCB->currentText(), kboFrameWidthRange);
  if (width) {
    FFrame->SetTyp(TkboFrameTypes{ftLeft, ftRight, ftTop, ftBottom});
    // Each setter copies its value to the four side lines.
    FFrame->SetStyle(TkboFrameStyle(LineStyleC->Style()));
    FFrame->SetWidth(*width);
    FFrame->SetColor(LineColorCB->Color());
  }
  UpdateControls();
}

void TkboFrameEditorForm::FrameNoBClick() {
  // Only the set of drawn sides is emptied. The shadow stays, and a side clicked later takes the
  // current line again.
  FFrame->SetTyp(TkboFrameTypes());
  UpdateControls();
}

void TkboFrameEditorForm::ShadowWidthCBChange(const QString& text) {
  // editTextChanged also fires for the setEditText in UpdateControls; without this test that text
  // would be read back as if the user had typed it.
  if (FUpdating) return;
  // The new width is stored before UpdateControls compares it with the text, so an entry such as
  // 02, if it reads as 2, matches the frame and is not rewritten under the cursor.
  if (const std::optional<double> width = kboReadNumberField(*ShadowWidthCB, text, kboFrameWidthRange)) {
    FFrame->SetShadowWidth(*width);
    UpdateControls();
  }
}

void TkboFrameEditorForm::UpdateControls() {
  // The old value is kept and put back at the end, so a nested call does not clear the flag while
  // an outer one is still setting controls.
  const bool updating = std::exchange(FUpdating, true);
  const TkboFrameTypes typ = FFrame->Typ();
  FrameTopB->setChecked(typ.Contains(ftTop));
  FrameBottomB->setChecked(typ.Contains(ftBottom));
  FrameLeftB->setChecked(typ.Contains(ftLeft));
  FrameRightB->setChecked(typ.Contains(ftRight));
  const bool shadow = FFrame->DropShadow();
  ShadowCB->setChecked(shadow);
  // A width being typed stays as typed; otherwise the list shows the frame's.
  if (!kboNumberFieldMarked(*ShadowWidthCB) &&
      kboParseNumber(ShadowWidthCB->currentText(), kboFrameWidthRange) != FFrame->ShadowWidth())
    ShadowWidthCB->setEditText(FloatToStr(FFrame->ShadowWidth()));
  ShadowColorCB->SetColor(FFrame->ShadowColor());
  for (QWidget* control :
       std::initializer_list<QWidget*>{ShadowWidthL, ShadowWidthCB, ShadowColorL, ShadowColorCB})
    control->setEnabled(shadow);
  FrameSample->update();
  FUpdating = updating;
}

bool kboEditFrame(TkboFrame& frame, QWidget* parent) {
  TkboFrameEditorForm form(parent);
  form.SetFrame(&frame);
  if (kboShowDialog(form) != mrOk) return false;
  // The form owns the edited frame, so it has to be copied out before the form goes out of scope.
  frame.Assign(form.Frame());
  return true;
}

bool kboOpenFrameEditor(TkboCustomDesigner& designer, TObject* object) {
  auto* frame = kbo::As<TkboFrame>(object);
  return frame && kboEditFrame(*frame, kboDialogParent(&designer));
}
