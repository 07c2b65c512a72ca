/*
 * Edits a private copy of a memo's formats, matched by position to the expressions in its text.
 * FormShow scans the text, makes the collection fit and shows the first format; from then on the
 * controls hold the state of the format at FCurrent, and StoreFormat must run before that index
 * moves. Apply stores the shown format and assigns the whole copy back to the memo. FUpdating
 * mutes the list signals while code, not the user, changes the controls.
 */
#include "editors/format/kboEditFormat.h"

#include <QPushButton>
#include <utility>

#include "editors/common/kboPanelDialog.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/objects/kboMemoView.h"
#include "model/util/kboExpressionScan.h"
#include "model/util/kboRes.h"
#include "model/util/kboUtils.h"
#include "platform/ui/kboDialogs.h"
#include "platform/values/kboUtf8.h"

namespace {

constexpr TkboCaption PanelCaptions[] = {
    {"CategoryL", "4501"},  {"FormatL", "4502"},     {"FormatStrL", "4503"},
    {"SeparatorL", "4504"}, {"ExpressionL", "4401"},
};
constexpr TkboCaption DialogCaptions[] = {{"", "4500"}, {"OkB", "1"}, {"CancelB", "2"}};

// The categories in the order of TkboFormatKind; their presets are the keys
// followed by 1 to 10.
constexpr const char* CategoryKeys[] = {"fkText", "fkNumber", "fkDateTime", "fkBoolean"};
constexpr int PresetCount = 10;
// A preset is "sample;format string"; the format string is cut at this length.
constexpr int MaxFormatLength = 255;

// Utf8Copy counts from 1: in "1.5;%g" the semicolon is at 4, so the copy starts at 5 and gives
// "%g", while PresetSample gives "1.5".
QString PresetFormat(const QString& preset) {
  return Utf8Copy(preset, Utf8Pos(QStringLiteral(";"), preset) + 1, MaxFormatLength);
}

QString PresetSample(const QString& preset) { return preset.section(u';', 0, 0); }

}  // namespace

TkboFormatEditorPanel::TkboFormatEditorPanel(QWidget* parent)
    : QWidget(parent), FFormats(kbo::MakeOwned<TkboFormatCollection>()) {
  setupUi(this);
  kboApplyCaptions(*this, PanelCaptions);
  for (const char* key : CategoryKeys) CategoryLB->addItem(kboResources().Get(QLatin1String(key)));
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] {
    if (!FUpdating) ComboBox1Change();
  });
  connect(CategoryLB, &QListWidget::currentRowChanged, this, [this] {
    if (!FUpdating) CategoryLBClick();
  });
  connect(FormatLB, &QListWidget::currentRowChanged, this, [this] {
    if (!FUpdating) FormatLBClick();
  });
}

TkboFormatEditorPanel::~TkboFormatEditorPanel() = default;

std::span<const TkboCaption> TkboFormatEditorPanel::Captions() { return PanelCaptions; }

void TkboFormatEditorPanel::SetMemo(TkboCustomMemoView* memo) {
  FMemo = memo;
  FMemoText = memo ? memo->GetText() : QString();
  // Makes the next FillExpressions copy the formats of this memo. With FCurrent at -1, Current is
  // null, so StoreFormat cannot write leftover control values into them.
  FCopied = false;
  FCurrent = -1;
}

TkboFormat* TkboFormatEditorPanel::Current() const {
  return FCurrent >= 0 && FCurrent < FFormats->Count() ? FFormats->Items(FCurrent) : nullptr;
}

void TkboFormatEditorPanel::FormShow() {
  // Saves the edits of the shown format before the list is rebuilt; on the first call there is no
  // current format and this does nothing. Index 0 is valid afterwards, because FillExpressions
  // leaves at least one format.
  StoreFormat();
  FillExpressions();
  FCurrent = 0;
  ShowFormat();
}

void TkboFormatEditorPanel::FillExpressions() {
  const bool updating = std::exchange(FUpdating, true);
  if (!FCopied) FFormats->Assign(FMemo ? FMemo->Formats() : nullptr);
  FCopied = true;
  ComboBox1->clear();
  QString open, close;
  kboSplitDelimiters(FMemo ? FMemo->ExpressionDelimiters() : QStringLiteral("[,]"), open, close);
  // The replace function serves as a scanner here: it works on a local copy that is then dropped,
  // and the callback does the real work.
  QString text = FMemoText;
  int n = 0;
  kboReplaceExpressions(text, open, close, [&](const QString& expression) {
    // Formats are reused by position and added when they run out: "[a] [b]" with one stored format
    // keeps it for [a] and adds one for [b]. If [b] is later removed from the text, the loop below
    // deletes the second format. The item data n is the index that ComboBox1Change reads.
    if (n >= FFormats->Count()) FFormats->Add();
    ComboBox1->addItem(open + expression + close, n);
    ++n;
    return QString();
  });
  // A text without expressions keeps a single format, the memo's DisplayFormat.
  const int kept = std::max(n, 1);
  while (FFormats->Count() > kept) FFormats->Delete(FFormats->Count() - 1);
  if (FFormats->Count() == 0) FFormats->Add();
  ComboBox1->setEnabled(n > 0);
  ExpressionL->setEnabled(n > 0);
  ComboBox1->setCurrentIndex(n > 0 ? 0 : -1);
  FUpdating = updating;
}

void TkboFormatEditorPanel::ShowFormat() {
  const TkboFormat* format = Current();
  if (!format) return;
  const bool updating = std::exchange(FUpdating, true);
  CategoryLB->setCurrentRow(int(format->Kind()));
  // Called directly because FUpdating mutes the row signal; the presets must be listed before one
  // can be matched.
  CategoryLBClick();
  for (int i = 0; i < FormatLB->count(); ++i)
    if (FormatLB->item(i)->data(Qt::UserRole).toString() == format->FormatStr()) FormatLB->setCurrentRow(i);
  // Set after the preset search, so the format's own string shows even when it equals no preset.
  FormatE->setText(format->FormatStr());
  SeparatorE->setText(format->DecimalSeparator());
  FUpdating = updating;
}

void TkboFormatEditorPanel::StoreFormat() {
  TkboFormat* format = Current();
  if (!format) return;
  // No selected row is -1 and counts as 0, the text category, whose format keeps neither a format
  // string nor separators.
  const auto kind = TkboFormatKind(std::max(0, CategoryLB->currentRow()));
  format->SetKind(kind);
  if (kind == fkText) {
    format->SetFormatStr(QString());
    format->SetDecimalSeparator(QString());
    format->SetThousandSeparator(QString());
    return;
  }
  format->SetFormatStr(FormatE->text());
  format->SetDecimalSeparator(Utf8Copy(SeparatorE->text(), 1, 1));
}

void TkboFormatEditorPanel::ComboBox1Change() {
  // FCurrent still names the old format here; moving it first would write the old format's
  // controls into the newly chosen one.
  StoreFormat();
  FCurrent = ComboBox1->currentData().toInt();
  ShowFormat();
}

void TkboFormatEditorPanel::CategoryLBClick() {
  // Clearing and refilling FormatLB can change its current row, and an unmuted signal would
  // overwrite FormatE with a preset nobody picked.
  const bool updating = std::exchange(FUpdating, true);
  FormatLB->clear();
  const int k = CategoryLB->currentRow();
  FormatE->setEnabled(k >= 1);
  FormatStrL->setEnabled(k >= 1);
  SeparatorE->setEnabled(k == 1);
  SeparatorL->setEnabled(k == 1);
  if (k >= 1 && k < int(std::size(CategoryKeys)))
    for (int i = 1; i <= PresetCount; ++i) {
      // Category 1 with i = 3 looks up "fkNumber3"; a lookup that returns the key itself has found
      // nothing.
      const QString key = QLatin1String(CategoryKeys[k]) + QString::number(i);
      const QString preset = kboResources().Get(key);
      if (preset == key) continue;  // no such preset
      auto* item = new QListWidgetItem(PresetSample(preset), FormatLB);
      item->setData(Qt::UserRole, PresetFormat(preset));
    }
  FUpdating = updating;
}

void TkboFormatEditorPanel::FormatLBClick() {
  if (const QListWidgetItem* item = FormatLB->currentItem())
    FormatE->setText(item->data(Qt::UserRole).toString());
}

void TkboFormatEditorPanel::Apply(int modalResult) {
  if (modalResult != mrOk || !FMemo) return;
  // Formats left earlier were stored on the way; the one still in the controls has to be stored
  // now.
  StoreFormat();
  FMemo->Formats()->Assign(FFormats.get());
}

TkboFormatEditorForm::TkboFormatEditorForm(QWidget* parent)
    : QDialog(parent), FPanel(new TkboFormatEditorPanel(this)) {
  setObjectName(QStringLiteral("TkboFormatEditorForm"));
  const TkboPanelButtons buttons = kboLayOutPanelDialog(*this, *FPanel, QStringLiteral("OkB"));
  FOkB = buttons.Ok;
  FCancelB = buttons.Cancel;
  kboSetupDialog(*this, DialogCaptions);
}

bool kboEditDisplayFormat(TkboCustomMemoView& memo, QWidget* parent) {
  TkboFormatEditorForm form(parent);
  // The order matters: SetMemo names the source, FormShow makes the copy, and Apply writes that
  // copy back.
  form.Panel()->SetMemo(&memo);
  form.Panel()->FormShow();
  const int result = kboShowDialog(form);
  form.Panel()->Apply(result);
  return result == mrOk;
}

bool kboOpenFormatEditor(TkboCustomDesigner& designer, TObject* object) {
  auto* memo = kbo::As<TkboCustomMemoView>(object);
  return memo && kboEditDisplayFormat(*memo, kboDialogParent(&designer));
}
