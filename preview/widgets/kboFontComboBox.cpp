/*
 * Keeps one item list in two parts: recent fonts in rows 0 to FRecentCount, and below them every
 * family once, sorted. Loaded rebuilds the list through RefreshFontList, which merges the saved
 * names into the families. A user's pick runs ChooseItem, which reorders the top part and saves it
 * through WriteRecent, and then OnClick. Both paths rely on findText returning the first match, so
 * a recent copy is found before its sorted twin. The constructor leaves the list empty, so
 * Families and the settings can be set before the first fill.
 */
#include "preview/widgets/kboFontComboBox.h"

#include <QAbstractItemView>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <map>

#include "model/util/kboErrorGuard.h"
#include "platform/io/kboIniFile.h"
#include "platform/kernel/kboScopeGuard.h"

namespace {

const QString kSection = QStringLiteral("MRUFont");
const QString kDefaultKey = QStringLiteral("\\Software\\Tervane\\MRUFont");

QString FontKey(int i) { return QStringLiteral("Font") + QString::number(i); }
QString TypeKey(int i) { return QStringLiteral("FontType") + QString::number(i); }

std::vector<TkboFontComboBox::TFamily> InstalledFamilies() {
  std::vector<TkboFontComboBox::TFamily> families;
  for (const QString& family : QFontDatabase::families())
    families.emplace_back(family, QFontDatabase::isScalable(family) ? TkboFontComboBox::TrueTypeFont
                                                                    : TkboFontComboBox::DeviceFont);
  return families;
}

// Draws the items as the box's list shows them, with the line between the
// recent fonts and the alphabetical part.
class TFontItemDelegate : public QStyledItemDelegate {
 public:
  explicit TFontItemDelegate(TkboFontComboBox* box) : QStyledItemDelegate(box), FBox(box) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    const int recent = FBox->RecentCount();
    const QRect r = option.rect;
    painter->save();
    painter->setPen(option.palette.color(QPalette::Dark));
    if (index.row() == recent) painter->drawLine(r.left(), r.bottom() - 1, r.right(), r.bottom() - 1);
    // With no recent fonts, recent + 1 is 0, so without the test for -1 the first row would get a
    // line above it.
    if (recent != -1 && index.row() == recent + 1) painter->drawLine(r.left(), r.top(), r.right(), r.top());
    painter->restore();
  }

 private:
  TkboFontComboBox* FBox;
};

}  // namespace

// ---- The preview window.

TkboFontPreview::TkboFontPreview(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
  // Together with the window flags this leaves the keyboard focus with the open list while the
  // preview is up.
  setAttribute(Qt::WA_ShowWithoutActivating);
  resize(200, 50);
  hide();
  FPanel = new QLabel(this);
  FPanel->setFrameShape(QFrame::Box);
  FPanel->setAutoFillBackground(true);
  FPanel->setBackgroundRole(QPalette::Base);
  FPanel->setForegroundRole(QPalette::Text);
  QFont font = FPanel->font();
  font.setPointSize(18);
  FPanel->setFont(font);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FPanel);
}

// QRect::right() is the last pixel inside, hence the added ones. On a screen 1920 wide starting at
// 0, a box at x 100, 150 wide, ends at 249 and a 200-wide preview opens at 251, one pixel clear.
// With the box at 1750 the right place would be 1901 to 2101, so it opens at 1549 instead.
QPoint TkboFontPreview::PlaceBeside(const QRect& box, const QSize& preview, const QRect& screen) {
  const QPoint right(box.right() + 2, box.bottom() + 1);
  if (right.x() + preview.width() <= screen.right() + 1) return right;
  return QPoint(box.left() - 1 - preview.width(), right.y());
}

// ---- The box.

TkboFontComboBox::TkboFontComboBox(QWidget* parent)
    : QComboBox(parent), FMRURegKey(kDefaultKey), FPreview(new TkboFontPreview(this)) {
  Families = InstalledFamilies;
  setMaxVisibleItems(12);
  resize(150, height());
  setItemDelegate(new TFontItemDelegate(this));
  QObject::connect(this, &QComboBox::highlighted, this, [this](int index) {
    const QString family = itemText(index);
    FPreview->Panel()->setText(family);
    // Starting from the label's own font keeps the large size; only the family changes.
    QFont font = FPreview->Panel()->font();
    font.setFamily(family);
    FPreview->Panel()->setFont(font);
  });
  QObject::connect(this, &QComboBox::activated, this, kboGuardedSlot([this](int index) {
                     ChooseItem(index);
                     // ChooseItem runs first, so a handler of OnClick finds the chosen font as the
                     // current item, usually already moved to row 0.
                     if (!FUpdating && OnClick) OnClick(this);
                   }));
  QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, this,
                   kboGuardedSlot([this] { Loaded(); }));
}

TkboFontComboBox::~TkboFontComboBox() = default;

void TkboFontComboBox::SetMRURegKey(const QString& value) {
  FMRURegKey = value.isEmpty() ? kDefaultKey : value;
}

void TkboFontComboBox::SetSettings(kbo::Owned<TCustomIniFile> settings) { FSettings = std::move(settings); }

int TkboFontComboBox::FontType(int index) const { return itemData(index).toInt(); }

void TkboFontComboBox::RefreshFontList() {
  const QSignalBlocker blocker(this);
  clear();
  // The recent entries go with the list they were on top of.
  FRecentCount = -1;
  // Sorted, each family once (the platform may report one several times).
  std::map<QString, int> sorted;
  // emplace keeps an existing entry, so the type reported first for a family wins.
  for (const TFamily& family : Families()) sorted.emplace(family.first, family.second);
  for (const auto& [name, type] : sorted) addItem(name, type);
  if (!ShowMRU || !FSettings) return;
  QList<int> gone;
  // Oldest first, as each name is inserted at row 0: Font0, the newest, ends on top.
  for (int i = MaxRecent - 1; i >= 0; --i) {
    const QString name = FSettings->ReadString(kSection, FontKey(i), QString());
    if (name.isEmpty()) continue;
    // Only installed fonts come back, each once: a name saved twice is
    // where its newer entry puts it.
    const int found = findText(name, Qt::MatchExactly);
    if (found < 0) {
      gone << i;
      continue;
    }
    // A match at or above FRecentCount is a recent copy, which moves up without changing the
    // count. Saved as A, B, A, the older A goes in first, then B, and the last step finds A at row
    // 1, removes it and puts it on top: A, B.
    if (found <= FRecentCount)
      removeItem(found);
    else
      ++FRecentCount;
    insertItem(0, name, FSettings->ReadInteger(kSection, TypeKey(i), 0));
  }
  // Erasing leaves holes between the saved numbers; reading skips them, and the next WriteRecent
  // closes them.
  if (gone.isEmpty()) return;
  // Tidying only: a settings file that cannot be written keeps the names of
  // fonts that are gone, which the next reading skips again.
  try {
    const auto update = kbo::UpdateScope(*FSettings);
    for (int i : gone) {
      FSettings->WriteString(kSection, FontKey(i), QString());
      FSettings->WriteInteger(kSection, TypeKey(i), 0);
    }
  } catch (const Exception&) {
  }
}

void TkboFontComboBox::Loaded() {
  FUpdating = true;
  const kbo::ScopeGuard updating([this] { FUpdating = false; });
  // The text must be taken before the refill, which clears the list and the selection with it.
  const QString text = currentText();
  RefreshFontList();
  const int index = findText(text, Qt::MatchExactly);
  const QSignalBlocker blocker(this);
  setCurrentIndex(index >= 0 ? index : 0);
}

void TkboFontComboBox::ChooseItem(int index) {
  if (index <= 0 || index >= count() || !ShowMRU) return;
  const QSignalBlocker blocker(this);
  const QString name = itemText(index);
  const int first = findText(name, Qt::MatchExactly);
  // A font not yet recent is copied to the top and its sorted entry stays. With five recent fonts
  // FRecentCount is 4; the insertion pushes the oldest to row 5, which removeItem(5) takes out.
  if (first > FRecentCount) {
    insertItem(0, name, itemData(index));
    if (FRecentCount >= MaxRecent - 1)
      removeItem(MaxRecent);
    else
      ++FRecentCount;
  } else {
    // The type is read before the row is removed, since the same entry is put back at the top.
    const QVariant type = itemData(first);
    removeItem(first);
    insertItem(0, name, type);
  }
  setCurrentIndex(0);
  WriteRecent();
}

void TkboFontComboBox::WriteRecent() {
  if (!FSettings) return;
  const auto update = kbo::UpdateScope(*FSettings);
  // All five slots are written, so older names cannot linger: with FRecentCount 1, Font0 and Font1
  // get names and Font2 to Font4 are emptied.
  for (int i = 0; i < MaxRecent; ++i) {
    const bool recent = i <= FRecentCount;
    FSettings->WriteString(kSection, FontKey(i), recent ? itemText(i) : QString());
    FSettings->WriteInteger(kSection, TypeKey(i), recent ? FontType(i) : 0);
  }
}

void TkboFontComboBox::showPopup() {
  QComboBox::showPopup();
  const QRect box(mapToGlobal(QPoint(0, 0)), size());
  const QScreen* screen = this->screen();
  FPreview->move(TkboFontPreview::PlaceBeside(box, FPreview->size(),
                                              screen ? screen->geometry() : QRect(0, 0, 1 << 16, 1 << 16)));
  FPreview->show();
}

void TkboFontComboBox::hidePopup() {
  FPreview->hide();
  QComboBox::hidePopup();
}
