#include "platform/ui/kboFontColorDialog.h"

#include <QBoxLayout>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

#include "platform/graphics/kboFont.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/ui/kboDialogs.h"

namespace {

const struct {
  const char* Name;
  TColor Color;
} BasicColors[] = {
    {"Black", clBlack},   {"Maroon", clMaroon},   {"Green", clGreen}, {"Olive", clOlive},
    {"Navy", clNavy},     {"Purple", clPurple},   {"Teal", clTeal},   {"Gray", clGray},
    {"Silver", clSilver}, {"Red", clRed},         {"Lime", clLime},   {"Yellow", clYellow},
    {"Blue", clBlue},     {"Fuchsia", clFuchsia}, {"Aqua", clAqua},   {"White", clWhite},
};

QIcon Swatch(TColor color) {
  QPixmap pixmap(16, 12);
  pixmap.fill(ToQColor(ColorToRGB(color)));
  QPainter painter(&pixmap);
  painter.setPen(Qt::gray);
  painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
  return QIcon(pixmap);
}

}  // namespace

TkboFontColorDialog::TkboFontColorDialog(const TFont& font, QWidget* parent)
    : QDialog(parent), FFonts(new QFontDialog(this)), FColorBox(new QComboBox(this)) {
  // Embedded: its own buttons and any platform dialog would stand apart.
  FFonts->setWindowFlags(Qt::Widget);
  FFonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
  QFont preset = font.ToQFont();
  preset.setPointSize(std::max(1, font.Size()));
  FFonts->setCurrentFont(preset);
  FShownFamily = FFonts->currentFont().family();
  FFonts->installEventFilter(this);
  setWindowTitle(FFonts->windowTitle());

  for (const auto& basic : BasicColors)
    FColorBox->addItem(Swatch(basic.Color), QString::fromLatin1(basic.Name),
                       QVariant::fromValue(int(basic.Color)));
  FColorBox->addItem(QStringLiteral("Other..."));
  // An entry of its own ("#0066CC") may come after the box is shown.
  FColorBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  SetCurrentColor(font.Color());
  connect(FColorBox, &QComboBox::activated, this, [this](int index) {
    if (index == FColorBox->count() - 1) {
      ChooseOther();
    } else {
      FChosen = index;
      ShowColorInSample();
    }
  });

  auto* label = new QLabel(QStringLiteral("&Color:"), this);
  label->setBuddy(FColorBox);
  auto* colorRow = new QHBoxLayout;
  colorRow->addWidget(label);
  colorRow->addWidget(FColorBox);
  colorRow->addStretch();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FFonts);
  layout->addLayout(colorRow);
  layout->addWidget(buttons);
}

// The font dialog goes after this part of the dialog: the filter must not
// see its last events.
TkboFontColorDialog::~TkboFontColorDialog() { FFonts->removeEventFilter(this); }

TColor TkboFontColorDialog::CurrentColor() const {
  return FChosen == FKeptIndex ? FKept : TColor(FColorBox->itemData(FChosen).toInt());
}

void TkboFontColorDialog::SetCurrentColor(TColor color) {
  int index = FColorBox->findData(QVariant::fromValue(int(color)));
  // A colour that is one of the entries by its look (the default colour,
  // black) takes that entry, and stays itself while it is chosen.
  FKeptIndex = -1;
  const QRgb rgb = ToQColor(ColorToRGB(color)).rgb();
  for (int i = 0; index < 0 && i < FColorBox->count() - 1; ++i)
    if (ToQColor(ColorToRGB(TColor(FColorBox->itemData(i).toInt()))).rgb() == rgb) {
      index = i;
      FKeptIndex = i;
      FKept = color;
    }
  if (index < 0) {
    // One entry of its own, in front of "Other...", taken again next time.
    const int other = FColorBox->count() - 1;
    const QString name = ToQColor(ColorToRGB(color)).name().toUpper();
    if (other > int(std::size(BasicColors))) FColorBox->removeItem(other - 1);
    index = FColorBox->count() - 1;
    FColorBox->insertItem(index, Swatch(color), name, QVariant::fromValue(int(color)));
  }
  FChosen = index;
  FColorBox->setCurrentIndex(index);
  ShowColorInSample();
}

void TkboFontColorDialog::ShowColorInSample() {
  for (QLineEdit* sample : FFonts->findChildren<QLineEdit*>(QStringLiteral("qt_fontDialog_sampleEdit"))) {
    QPalette palette = sample->palette();
    palette.setColor(QPalette::Text, ToQColor(ColorToRGB(CurrentColor())));
    sample->setPalette(palette);
  }
}

void TkboFontColorDialog::ApplyTo(TFont& font) const {
  const QFont chosen = FFonts->currentFont();
  const auto update = kbo::UpdateScope(font);
  // A face this system lacks shows as the one standing in for it: kept
  // unless another is chosen.
  if (chosen.family() != FShownFamily) font.SetName(chosen.family());
  if (chosen.pointSize() > 0) font.SetSize(chosen.pointSize());
  TFontStyles style;
  if (chosen.bold()) style.Include(fsBold);
  if (chosen.italic()) style.Include(fsItalic);
  if (chosen.underline()) style.Include(fsUnderline);
  if (chosen.strikeOut()) style.Include(fsStrikeOut);
  font.SetStyle(style);
  font.SetColor(CurrentColor());
}

// The embedded font dialog would close itself on Escape and keep Return:
// both act on this dialog instead.
bool TkboFontColorDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched != FFonts || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Escape) {
    reject();
    return true;
  }
  if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
      !(key->modifiers() & ~Qt::KeypadModifier)) {
    accept();
    return true;
  }
  return false;
}

void TkboFontColorDialog::ChooseOther() {
  QColorDialog dialog(ToQColor(ColorToRGB(CurrentColor())), this);
  if (Dialogs().ShowModal(dialog) == mrOk)
    SetCurrentColor(FromQColor(dialog.currentColor()));
  else
    FColorBox->setCurrentIndex(FChosen);
}
