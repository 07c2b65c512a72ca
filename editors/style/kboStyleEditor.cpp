/*
 * Edits a report's styles on a private copy, FStyles, which done hands to the report only on OK.
 * Tree row and style index are the same number: SelectedStyle and StylesTVEdited rely on it, so a
 * change in the number or order of styles must be followed by FillTree, which rebuilds the rows.
 * UpdateControls then brings the sample, boxes and buttons in line with the selected style.
 * FUpdating is set while code changes the controls, so that StylesTVEdited and ApplyFillCBClick
 * don't take those changes for the user's.
 */
#include "editors/style/kboStyleEditor.h"

#include <QFileInfo>

#include "editors/common/kboButtonImages.h"
#include "editors/common/kboUserFiles.h"
#include "editors/fill/kboEditFill.h"
#include "editors/frame/kboEditFrame.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/report/kboReport.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboRes.h"
#include "model/xml/kboXML.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/ui/kboCommonDialogs.h"
#include "platform/ui/kboDialogs.h"
#include "platform/ui/kboVirtualKeys.h"

namespace {

constexpr TkboCaption StyleEditorCaptions[] = {
    {"", "5100"},
    {"ColorB", "5101"},
    {"FontB", "5102"},
    {"FrameB", "5103"},
    {"AddB", "5104", true},
    {"DeleteB", "5105", true},
    {"EditB", "5106", true},
    {"LoadB", "5107", true},
    {"SaveB", "5108", true},
    {"CancelB", "2", true},
    {"OkB", "1", true},
};

enum { FillTag = 2, FontTag = 3, FrameTag = 4 };

QString StyleFilter() {
  return kboResources().Get(QStringLiteral("dsStyleFile")) + QStringLiteral(" (*.kbq)|*.kbq");
}

}  // namespace

TkboStyleEditorForm::TkboStyleEditorForm(TkboReport* report, QWidget* parent)
    : QDialog(parent), FReport(report), FStyles(kbo::MakeOwned<TkboStyles>()) {
  setupUi(this);
  kboSetupDialog(*this, StyleEditorCaptions);
  kboSetButtonImages(
      {{AddB, 89}, {DeleteB, 88}, {EditB, 68}, {LoadB, 1}, {SaveB, 2}, {CancelB, 55}, {OkB, 56}});

  connect(AddB, &QAction::triggered, this, kboGuardedSlot([this] { AddBClick(); }));
  connect(DeleteB, &QAction::triggered, this, kboGuardedSlot([this] { DeleteBClick(); }));
  connect(EditB, &QAction::triggered, this, kboGuardedSlot([this] { EditBClick(); }));
  connect(LoadB, &QAction::triggered, this, kboGuardedSlot([this] { LoadBClick(); }));
  connect(SaveB, &QAction::triggered, this, kboGuardedSlot([this] { SaveBClick(); }));
  connect(OkB, &QAction::triggered, this, [this] { done(mrOk); });
  connect(CancelB, &QAction::triggered, this, [this] { done(mrCancel); });
  const struct {
    QPushButton* Button;
    int Tag;
  } buttons[] = {{ColorB, FillTag}, {FontB, FontTag}, {FrameB, FrameTag}};
  // The tag is captured by value, because the table of buttons is gone once the constructor
  // returns.
  for (const auto& b : buttons)
    connect(b.Button, &QPushButton::clicked, this, kboGuardedSlot([this, tag = b.Tag] { BClick(tag); }));
  // The boxes stand before their buttons, without a text of their own: the
  // name tells a screen reader and the tip a pointer what each applies.
  const std::pair<QCheckBox*, const char*> applies[] = {
      {ApplyFillCB, "5109"}, {ApplyFontCB, "5110"}, {ApplyFrameCB, "5111"}};
  for (const auto& [box, key] : applies) {
    box->setAccessibleName(kboResources().Get(QLatin1String(key)));
    box->setToolTip(box->accessibleName());
    connect(box, &QCheckBox::clicked, this, kboGuardedSlot([this] { ApplyFillCBClick(); }));
  }
  connect(DefCB, &QCheckBox::clicked, this, kboGuardedSlot([this] { DefCBClick(); }));
  connect(StylesTV, &QTreeWidget::currentItemChanged, this, kboGuardedSlot([this] { UpdateControls(); }));
  // itemChanged comes for changes made in code as well as for the user's edits; FUpdating tells
  // them apart.
  connect(StylesTV, &QTreeWidget::itemChanged, this,
          kboGuardedSlot([this](QTreeWidgetItem* node) { StylesTVEdited(node); }));
  // F2 calls EditBClick even when EditB is disabled, which is why StylesTVEdited checks EditB
  // before renaming.
  kboPreviewKeys(*this, [this](int virtualKey, Qt::KeyboardModifiers) {
    if (virtualKey != VK_F2) return false;
    EditBClick();
    return true;
  });

  // The copy must be filled before FillTree, which makes one row per style. Without a report the
  // editor starts with no styles.
  if (FReport) FStyles->Assign(FReport->Styles());
  FillTree(0);
}

TkboStyleEditorForm::~TkboStyleEditorForm() = default;

std::span<const TkboCaption> TkboStyleEditorForm::Captions() { return StyleEditorCaptions; }

TkboStyleItem* TkboStyleEditorForm::SelectedStyle() const {
  const int index = StylesTV->indexOfTopLevelItem(StylesTV->currentItem());
  return index >= 0 && index < FStyles->Count() ? FStyles->GetItem(index) : nullptr;
}

void TkboStyleEditorForm::FillTree(int index) {
  {
    const auto updating = kbo::ValueScope(FUpdating, true);
    StylesTV->clear();
    for (int i = 0; i < FStyles->Count(); ++i) {
      auto* node = new QTreeWidgetItem(StylesTV, QStringList(FStyles->GetItem(i)->Name()));
      node->setFlags(node->flags() | Qt::ItemIsEditable);
    }
    // After deleting the last of three styles, index 2 is past the two rows left and becomes 1;
    // with no rows left it becomes -1 and nothing is selected.
    if (index >= StylesTV->topLevelItemCount()) index = StylesTV->topLevelItemCount() - 1;
    StylesTV->setCurrentItem(index >= 0 ? StylesTV->topLevelItem(index) : nullptr);
  }
  // Called directly because currentItemChanged doesn't come when the current item stays null, and
  // the sample must get the new style pointer in place of one that may be gone.
  UpdateControls();
}

void TkboStyleEditorForm::UpdateControls() {
  LoadB->setEnabled(!(FReport && FReport->IsAncestor()));
  TkboStyleItem* style = SelectedStyle();
  PaintBox->SetStyle(style);
  if (!style) {
    for (QWidget* control :
         std::initializer_list<QWidget*>{ColorB, FontB, FrameB, ApplyFillCB, ApplyFontCB, ApplyFrameCB})
      control->setEnabled(false);
    return;
  }
  const auto updating = kbo::ValueScope(FUpdating, true);
  const struct {
    QCheckBox* Box;
    QPushButton* Button;
    bool Apply;
  } parts[] = {{ApplyFillCB, ColorB, style->ApplyFill},
               {ApplyFontCB, FontB, style->ApplyFont},
               {ApplyFrameCB, FrameB, style->ApplyFrame}};
  for (const auto& part : parts) {
    part.Box->setEnabled(true);
    part.Box->setChecked(part.Apply);
    part.Button->setEnabled(part.Apply);
  }
  DeleteB->setEnabled(!style->IsInherited);
  EditB->setEnabled(!style->IsInherited);
  DefCB->setChecked(style->Font()->Charset() == DEFAULT_CHARSET);
}

void TkboStyleEditorForm::AddBClick() {
  FStyles->Add()->CreateUniqueName();
  FillTree(FStyles->Count() - 1);
  EditBClick();
}

void TkboStyleEditorForm::DeleteBClick() {
  TkboStyleItem* style = SelectedStyle();
  if (!style) return;
  // Read before Delete, after which the style must not be used. The same index then selects the
  // style that followed the deleted one.
  const int index = style->Index();
  FStyles->Delete(index);
  FillTree(index);
}

void TkboStyleEditorForm::EditBClick() {
  if (QTreeWidgetItem* node = StylesTV->currentItem()) StylesTV->editItem(node);
}

void TkboStyleEditorForm::StylesTVEdited(QTreeWidgetItem* node) {
  const int index = StylesTV->indexOfTopLevelItem(node);
  if (FUpdating || index < 0 || index >= FStyles->Count()) return;
  TkboStyleItem* style = FStyles->GetItem(index);
  // Runs on every way out, a raised error included: the row goes back to the name the style really
  // has, with FUpdating set so that setText doesn't start the renaming again.
  const auto restore = kbo::ScopeGuard([&] {
    const auto updating = kbo::ValueScope(FUpdating, true);
    node->setText(0, style->Name());
  });
  // An inherited style keeps its name; a duplicate raises and keeps it too.
  if (EditB->isEnabled() && node->text(0) != style->Name()) style->SetName(node->text(0));
}

void TkboStyleEditorForm::BClick(int tag) {
  TkboStyleItem* style = SelectedStyle();
  if (!style) return;
  switch (tag) {
    case FillTag: {
      TkboFillEditorForm form(this);
      form.SetFill(style->Fill());
      if (kboShowDialog(form) == mrOk && form.GetFill()) style->SetFill(form.GetFill());
      break;
    }
    case FontTag: {
      TFontDialog dialog(nullptr);
      dialog.SetFont(style->Font());
      if (!dialog.Execute()) break;
      style->SetFont(dialog.Font());
      // The dialog's font may bring its own charset; a ticked DefCB puts the default one back.
      if (DefCB->isChecked()) style->Font()->SetCharset(DEFAULT_CHARSET);
      break;
    }
    case FrameTag:
      kboEditFrame(*style->Frame(), this);
      break;
    default:
      break;
  }
  // The style was changed in place, so the sample still has the right pointer and needs only a
  // repaint.
  PaintBox->update();
}

void TkboStyleEditorForm::ApplyFillCBClick() {
  TkboStyleItem* style = SelectedStyle();
  if (!style || FUpdating) return;
  // One handler serves the three boxes, so all three flags are read again whichever was clicked.
  // UpdateControls then disables the button of a part that no longer applies, such as ColorB once
  // the fill box is cleared.
  style->ApplyFont = ApplyFontCB->isChecked();
  style->ApplyFill = ApplyFillCB->isChecked();
  style->ApplyFrame = ApplyFrameCB->isChecked();
  UpdateControls();
}

void TkboStyleEditorForm::DefCBClick() {
  TkboStyleItem* style = SelectedStyle();
  if (style && DefCB->isChecked()) style->Font()->SetCharset(DEFAULT_CHARSET);
}

void TkboStyleEditorForm::LoadFile(const QString& fileName) {
  const auto doc = kboReadUserDocument(fileName, "style", QStringLiteral("dsNotStyleFile"));
  // The file is read into a separate list first, so an error while reading can't leave FStyles
  // half replaced.
  TkboStyles loaded;
  loaded.ReadFromXML(doc->Root());
  FStyles->Assign(&loaded);
  FillTree(0);
}

void TkboStyleEditorForm::LoadBClick() {
  TOpenDialog dialog(nullptr);
  dialog.SetFilter(StyleFilter());
  if (dialog.Execute()) LoadFile(dialog.FileName());
}

QString TkboStyleEditorForm::SaveFile(const QString& fileName) {
  const QFileInfo info(fileName);
  // Only what follows the last dot is replaced: "a.b.txt" becomes "a.b.kbq" and "blue" becomes
  // "blue.kbq", while "my.blue" becomes "my.kbq".
  const QString name = info.path() + u'/' + info.completeBaseName() + QStringLiteral(".kbq");
  FStyles->SaveToFile(name);
  return name;
}

void TkboStyleEditorForm::SaveBClick() {
  TSaveDialog dialog(nullptr);
  dialog.SetFilter(StyleFilter());
  if (dialog.Execute()) SaveFile(dialog.FileName());
}

void TkboStyleEditorForm::done(int result) {
  // Copied before the dialog closes, so that the report already holds the styles when the caller
  // sees OK.
  if (result == mrOk && FReport) FReport->Styles()->Assign(FStyles.get());
  QDialog::done(result);
}

bool kboOpenStyleEditor(TkboCustomDesigner& designer, TObject*) {
  TkboStyleEditorForm form(designer.Report(), kboDialogParent(&designer));
  return kboShowDialog(form) == mrOk;
}
