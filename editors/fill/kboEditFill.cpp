/*
 * Edits a fill through three private copies, one per kind, so that switching pages loses none of
 * them while the dialog is open. SetFill copies the incoming fill into the matching object and
 * UpdateControls moves all three into the widgets; in the other direction Changed writes the
 * widgets back and repaints the sample. The current page decides which copy GetFill returns, and
 * kboOpenFillEditor passes that one to the object's Fill property after OK. The blend has its own
 * path, since it is typed text that can be invalid.
 */
#include "editors/fill/kboEditFill.h"

#include <QImage>
#include <QPainter>
#include <QStyledItemDelegate>
#include <utility>

#include "editors/common/kboNumberField.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/objects/kboShapeView.h"
#include "model/util/kboRes.h"
#include "platform/graphics/kboCanvas.h"
#include "platform/ui/kboDialogs.h"
#include "platform/values/kboMath.h"

namespace {

constexpr TkboCaption FillEditorCaptions[] = {
    {"", "6100"},
    {"BrushTS", "6101"},
    {"GradientTS", "6102"},
    {"GlassTS", "6103"},
    {"BrushStyleL", "6104"},
    {"BrushBackColorL", "6105"},
    {"BrushForeColorL", "6106"},
    {"GradientStyleL", "6107"},
    {"GradientStartColorL", "6108"},
    {"GradientEndColorL", "6109"},
    {"GlassOrientationL", "6110"},
    {"GlassColorL", "6111"},
    {"GlassBlendL", "6112"},
    {"GlassHatchCB", "6113"},
    {"OKB", "1"},
    {"CancelB", "2"},
};

// The item texts, each at the index of its value's ordinal.
const char* const BrushStyleKeys[] = {"bsSolid",     "bsClear",     "bsHorizontal", "bsVertical",
                                      "bsFDiagonal", "bsBDiagonal", "bsCross",      "bsDiagCross"};
// Changed casts the list index straight to the enum and UpdateControls casts back, so a key out of
// order would show one style and store another.
const char* const GradientStyleKeys[] = {"gsHorizontal", "gsVertical",   "gsElliptic",
                                         "gsRectangle",  "gsVertCenter", "gsHorizCenter"};
const char* const GlassOrientationKeys[] = {"foVertical", "foHorizontal", "foVerticalMirror",
                                            "foHorizontalMirror"};

// The array size is deduced, so a key added to a table appears in its list without a count to keep
// in step. The box has to be empty at the call, or the indexes no longer match the ordinals.
template <size_t N>
void FillList(QComboBox& list, const char* const (&keys)[N]) {
  for (const char* key : keys) list.addItem(kboResources().Get(QLatin1String(key)));
}

// Each brush style with a sample box of its pattern before its name.
class TBrushStyleDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QRect r = option.rect;
    // The row is drawn on an image with its own origin, so the coordinates below ignore where the
    // row stands in the list.
    QImage image(r.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      // The inner block destroys the canvas before the image is drawn to the painter.
      TCanvas canvas(&image);
      // With the 16 pixel rows of sizeHint the box runs from 1, 2 to 21, 14, and the name starts 4
      // pixels after it, at x = 25.
      const TRect box(1, 2, 21, r.height() - 2);
      const auto style = TBrushStyle(index.row());
      canvas.Brush()->SetStyle(bsSolid);
      canvas.Brush()->SetColor(clWhite);
      canvas.FillRect(box);
      canvas.Pen()->SetColor(clBtnShadow);
      canvas.Brush()->SetStyle(style);
      canvas.Brush()->SetColor(style == bsClear ? clWhite : clBlack);
      canvas.Rectangle(box);
      canvas.Font()->SetName(option.font.family());
      canvas.Brush()->SetStyle(bsClear);
      canvas.TextOut(box.Right + 4, box.Top, index.data().toString());
    }
    painter->drawImage(r.topLeft(), image);
    // An alpha of 0x40 out of 0xFF covers about a quarter, so pattern and name stay readable under
    // the selection.
    if (option.state & QStyle::State_Selected) painter->fillRect(r, QColor(0, 0, 0x80, 0x40));
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The added 25 pixels make room for the sample box and the gap that paint puts before the
    // name.
    return {QStyledItemDelegate::sizeHint(option, index).width() + 25, 16};
  }
};

}  // namespace

TkboFillEditorForm::TkboFillEditorForm(QWidget* parent)
    : QDialog(parent),
      FBrushFill(kbo::MakeOwned<TkboBrushFill>()),
      FGradientFill(kbo::MakeOwned<TkboGradientFill>()),
      FGlassFill(kbo::MakeOwned<TkboGlassFill>()) {
  setupUi(this);
  kboSetupDialog(*this, FillEditorCaptions);
  FillList(*BrushStyleCB, BrushStyleKeys);
  FillList(*GradientStyleCB, GradientStyleKeys);
  FillList(*GlassOrientationCB, GlassOrientationKeys);
  BrushStyleCB->setItemDelegate(new TBrushStyleDelegate(BrushStyleCB));
  for (TkboColorComboBox* box :
       {BrushBackColorCB, BrushForeColorCB, GradientStartColorCB, GradientEndColorCB, GlassColorCB}) {
    box->SetShowColorName(true);
    box->OnColorChanged = [this](QWidget*) { Changed(); };
  }
  for (QComboBox* list : {BrushStyleCB, GradientStyleCB, GlassOrientationCB})
    connect(list, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
  connect(GlassHatchCB, &QCheckBox::toggled, this, [this] { Changed(); });
  connect(GlassBlendE, &QLineEdit::editingFinished, this, [this] { GlassBlendEExit(); });
  // The sample holds a pointer to one of the three fills, so each page change has to hand it the
  // fill of the new page.
  connect(PageControl, &QTabWidget::currentChanged, this, [this] { PaintBox1->SetFill(GetFill()); });
  connect(OKB, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(CancelB, &QPushButton::clicked, this, [this] { done(mrCancel); });
  PageControl->setCurrentWidget(BrushTS);
  UpdateControls();
}

TkboFillEditorForm::~TkboFillEditorForm() = default;

std::span<const TkboCaption> TkboFillEditorForm::Captions() { return FillEditorCaptions; }

void TkboFillEditorForm::SetFill(TkboCustomFill* value) {
  // A simple fill takes only brushes; another kind leaves the brush page.
  if (FIsSimpleFill && !kbo::As<TkboBrushFill>(value)) value = nullptr;
  if (auto* brush = kbo::As<TkboBrushFill>(value)) {
    FBrushFill->Assign(brush);
    PageControl->setCurrentWidget(BrushTS);
  } else if (auto* gradient = kbo::As<TkboGradientFill>(value)) {
    FGradientFill->Assign(gradient);
    PageControl->setCurrentWidget(GradientTS);
  } else if (auto* glass = kbo::As<TkboGlassFill>(value)) {
    FGlassFill->Assign(glass);
    PageControl->setCurrentWidget(GlassTS);
  }
  // Comes after the page switch, because UpdateControls gives the sample whatever GetFill finds on
  // the current page.
  UpdateControls();
}

TkboCustomFill* TkboFillEditorForm::GetFill() const {
  QWidget* page = PageControl->currentWidget();
  if (page == BrushTS) return FBrushFill.get();
  if (page == GradientTS) return FGradientFill.get();
  if (page == GlassTS) return FGlassFill.get();
  return nullptr;
}

void TkboFillEditorForm::SetIsSimpleFill(bool value) {
  FIsSimpleFill = value;
  // The brush page is made current before the others are hidden, so GetFill cannot answer with a
  // fill whose page is out of sight.
  if (value) PageControl->setCurrentWidget(BrushTS);
  PageControl->setTabVisible(PageControl->indexOf(GradientTS), !value);
  PageControl->setTabVisible(PageControl->indexOf(GlassTS), !value);
}

bool TkboFillEditorForm::GlassBlendEExit() {
  const std::optional<double> blend = kboReadNumberField(*GlassBlendE, GlassBlendE->text(), kboBlendRange);
  if (!blend) return false;
  FGlassFill->SetBlend(*blend);
  // The sample is not told when a fill changes in place, so it has to be repainted here.
  PaintBox1->update();
  return true;
}

// Returning before QDialog::done keeps the dialog open. With "abc" as the blend on the glass page,
// OK puts the focus back in the field; Cancel, or OK on another page, closes without looking at
// it.
void TkboFillEditorForm::done(int result) {
  // The blend counts only when the glass fill is the result.
  if (result == mrOk && GetFill() == FGlassFill.get() && !GlassBlendEExit()) {
    GlassBlendE->setFocus();
    return;
  }
  QDialog::done(result);
}

void TkboFillEditorForm::Changed() {
  // While UpdateControls is filling the widgets, some still show old values; without this check
  // the first signal would write those over the fills being loaded. The blend is left out below
  // because GlassBlendEExit stores it after checking it.
  if (FUpdating) return;
  FBrushFill->SetStyle(TBrushStyle(BrushStyleCB->currentIndex()));
  FBrushFill->SetBackColor(BrushBackColorCB->Color());
  FBrushFill->SetForeColor(BrushForeColorCB->Color());
  FGradientFill->SetGradientStyle(TkboGradientStyle(GradientStyleCB->currentIndex()));
  FGradientFill->SetStartColor(GradientStartColorCB->Color());
  FGradientFill->SetEndColor(GradientEndColorCB->Color());
  FGlassFill->SetOrientation(TkboGlassFillOrientation(GlassOrientationCB->currentIndex()));
  FGlassFill->SetColor(GlassColorCB->Color());
  FGlassFill->SetHatch(GlassHatchCB->isChecked());
  PaintBox1->update();
}

void TkboFillEditorForm::UpdateControls() {
  // The former value is put back at the end instead of false, so a call made inside another update
  // does not lift the outer guard.
  const bool updating = std::exchange(FUpdating, true);
  BrushStyleCB->setCurrentIndex(int(FBrushFill->Style()));
  BrushBackColorCB->SetColor(FBrushFill->BackColor());
  BrushForeColorCB->SetColor(FBrushFill->ForeColor());
  GradientStyleCB->setCurrentIndex(int(FGradientFill->GradientStyle()));
  GradientStartColorCB->SetColor(FGradientFill->StartColor());
  GradientEndColorCB->SetColor(FGradientFill->EndColor());
  GlassOrientationCB->setCurrentIndex(int(FGlassFill->Orientation()));
  GlassColorCB->SetColor(FGlassFill->Color());
  GlassBlendE->setText(FloatToStr(FGlassFill->Blend()));
  kboReadNumberField(*GlassBlendE, GlassBlendE->text(), kboBlendRange);
  GlassHatchCB->setChecked(FGlassFill->Hatch());
  PaintBox1->SetFill(GetFill());
  FUpdating = updating;
}

bool kboOpenFillEditor(TkboCustomDesigner& designer, TObject* object) {
  // The property is found by name at run time, so an object of any class will do if its Fill can
  // be both read and written.
  const kbo::PropInfo* prop = object ? object->ClassType().FindProperty(QStringLiteral("Fill")) : nullptr;
  if (!prop || !prop->GetObj || !prop->SetObj) return false;
  TkboFillEditorForm form(kboDialogParent(&designer));
  // Has to precede SetFill, which uses this flag to turn away a gradient or glass fill.
  form.SetIsSimpleFill(kbo::As<TkboShapeView>(object) != nullptr);
  form.SetFill(kbo::As<TkboCustomFill>(prop->GetObj(object)));
  if (kboShowDialog(form) != mrOk || !form.GetFill()) return false;
  // The fill belongs to the form, which is destroyed on return, so the setter must copy it and not
  // keep the pointer.
  prop->SetObj(object, form.GetFill());
  return true;
}
