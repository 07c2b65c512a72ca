// The font combo box against a fake family list: the recent fonts on top,
// kept in the settings file, and the box's preview window; the combo edit's
// button panel and the keys it hands to its dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

#include "platform/io/kboIniFile.h"
#include "preview/widgets/kboComboEdit.h"
#include "preview/widgets/kboFontComboBox.h"

namespace {

// Runs the font combo box on a fixed family list, so that no result depends on the fonts
// installed. The fixture builds a box and fills it. GiveSettings hands it an in-memory settings
// file and fills it again, Choose picks a font through ChooseItem, and Items reads the resulting
// list back. That list holds the recent fonts first and all families in order after them. The
// preview placement and the combo edit are tested without the fixture. The data is unsorted and
// names Arial twice, so sorting and removing duplicates both show.
const std::vector<TkboFontComboBox::TFamily> kFamilies = {
    {"Zeta", 4},  {"Arial", 4}, {"Courier New", 4}, {"Fixed", 2},
    {"Arial", 4}, {"Noto", 4},  {"DejaVu Sans", 4}, {"Liberation Serif", 4},
};

class FontCombo : public ::testing::Test {
 protected:
  void SetUp() override { Box = MakeBox(); }
  // Families has to be set before RefreshFontList, which fills the list from it. The test of the
  // next run calls this again for a second box.
  std::unique_ptr<TkboFontComboBox> MakeBox() {
    auto box = std::make_unique<TkboFontComboBox>();
    box->Families = [] { return kFamilies; };
    box->RefreshFontList();
    return box;
  }
  // The settings text the box shares with the next run.
  void GiveSettings(TkboFontComboBox& box, const QString& text = QString()) {
    auto settings = kbo::MakeOwned<TMemIniFile>();
    settings->SetText(text);
    // The box takes the settings object over, so tests read it back through Settings(). The refill
    // comes after this because the saved recent fonts enter the list only when it is filled.
    box.SetSettings(std::move(settings));
    box.RefreshFontList();
  }
  // Chooses Name from the alphabetical part, as the user picks it there.
  void Choose(const QString& name) {
    // A recent font is listed twice, on top and again in the alphabetical part. Searching from the
    // end meets the alphabetical entry first.
    for (int i = Box->count() - 1; i >= 0; --i)
      if (Box->itemText(i) == name) {
        // Choosing can insert and move items, so the loop must not go on with its old index
        // afterwards.
        Box->ChooseItem(i);
        return;
      }
    ADD_FAILURE() << name.toStdString();
  }
  QStringList Items() const {
    QStringList items;
    for (int i = 0; i < Box->count(); ++i) items << Box->itemText(i);
    return items;
  }
  // RecentCount is the index of the last recent item, not their number: -1 with none, so the slice
  // starts at 0, and 4 with five of them, so it starts at 5.
  QStringList Alphabetical() const { return Items().mid(Box->RecentCount() + 1); }

  const QStringList Sorted{"Arial", "Courier New", "DejaVu Sans", "Fixed", "Liberation Serif",
                           "Noto",  "Zeta"};
  std::unique_ptr<TkboFontComboBox> Box;
};

TEST_F(FontCombo, FamiliesAreSortedAndListedOnce) {
  EXPECT_EQ(Items(), Sorted);
  EXPECT_EQ(Box->RecentCount(), -1);
  // The type comes from the family's entry in the list: Fixed was given 2 and Noto 4.
  EXPECT_EQ(Box->FontType(Box->findText("Fixed")), TkboFontComboBox::DeviceFont);
  EXPECT_EQ(Box->FontType(Box->findText("Noto")), TkboFontComboBox::TrueTypeFont);
  EXPECT_EQ(Box->MRURegKey(), "\\Software\\Tervane\\MRUFont");
  Box->SetMRURegKey("");
  EXPECT_EQ(Box->MRURegKey(), "\\Software\\Tervane\\MRUFont");
}

TEST_F(FontCombo, SixChoicesLeaveTheFiveNewestFirstInTheSettings) {
  GiveSettings(*Box);
  // The sixth choice pushes out the oldest one, Liberation Serif, and the other five stand in
  // reverse order of choosing.
  for (const char* name : {"Liberation Serif", "Fixed", "Noto", "Zeta", "Courier New", "DejaVu Sans"})
    Choose(name);
  EXPECT_EQ(Box->RecentCount(), 4);
  EXPECT_EQ(Items().mid(0, 5), (QStringList{"DejaVu Sans", "Courier New", "Zeta", "Noto", "Fixed"}));
  EXPECT_EQ(Alphabetical(), Sorted);
  // The chosen font stays selected at its new place on top.
  EXPECT_EQ(Box->currentIndex(), 0);
  TCustomIniFile& ini = *Box->Settings();
  EXPECT_EQ(ini.ReadString("MRUFont", "Font0", ""), "DejaVu Sans");
  EXPECT_EQ(ini.ReadString("MRUFont", "Font4", ""), "Fixed");
  // The type moves between slots together with its name: Fixed, the only family of type 2, has
  // sunk to slot 4.
  EXPECT_EQ(ini.ReadInteger("MRUFont", "FontType4", 0), 2);
  EXPECT_EQ(ini.ReadInteger("MRUFont", "FontType0", 0), 4);
  // The next run shows the same recent fonts once its list is filled.
  const QString saved = ini.Text();
  // This destroys the first box, and ini refers to its settings, so the text was copied out
  // before.
  Box = MakeBox();
  GiveSettings(*Box, saved);
  EXPECT_EQ(Items().mid(0, 5), (QStringList{"DejaVu Sans", "Courier New", "Zeta", "Noto", "Fixed"}));
  EXPECT_EQ(Box->RecentCount(), 4);
  EXPECT_EQ(Box->FontType(4), 2);
}

TEST_F(FontCombo, ChoosingARecentFontMovesItUp) {
  GiveSettings(*Box);
  // With no recent fonts yet, Arial is item 0, and choosing item 0 does nothing. Only Fixed and
  // Noto are recorded.
  for (const char* name : {"Arial", "Fixed", "Noto"}) Choose(name);
  EXPECT_EQ(Items().mid(0, 2), (QStringList{"Noto", "Fixed"})) << "the first item is chosen already";
  // Arial now stands below two recent fonts, so this choice counts and gives Arial, Noto, Fixed.
  // Item 2 is then Fixed, which moves to the top.
  Choose("Arial");
  // From the recent part and from the alphabetical part alike.
  Box->ChooseItem(2);
  EXPECT_EQ(Items().mid(0, 3), (QStringList{"Fixed", "Arial", "Noto"}));
  Choose("Noto");
  EXPECT_EQ(Items().mid(0, 3), (QStringList{"Noto", "Fixed", "Arial"}));
  // Still three recent fonts: choosing one again moves it and adds no second entry.
  EXPECT_EQ(Box->RecentCount(), 2);
  EXPECT_EQ(Alphabetical(), Sorted);
  // Item 0 changes nothing.
  Box->ChooseItem(0);
  EXPECT_EQ(Items().mid(0, 3), (QStringList{"Noto", "Fixed", "Arial"}));
  // With ShowMRU off a choice leaves the recent part as it is.
  Box->ShowMRU = false;
  Choose("Zeta");
  EXPECT_EQ(Items().mid(0, 3), (QStringList{"Noto", "Fixed", "Arial"}));
}

TEST_F(FontCombo, AFontNoLongerInstalledIsErasedFromTheSettings) {
  // Of the five slots, Gone is not in the family list, the second Noto is a duplicate and the last
  // has no font, which leaves two recent fonts.
  GiveSettings(*Box,
               "[MRUFont]\nFont0=Noto\nFontType0=4\nFont1=Arial\nFontType1=4\nFont2=Gone\nFontType2=4\n"
               "Font3=Noto\nFontType3=4\nFont4=\nFontType4=0");
  EXPECT_EQ(Items().mid(0, 2), (QStringList{"Noto", "Arial"}));
  EXPECT_EQ(Box->RecentCount(), 1);
  EXPECT_EQ(Alphabetical(), Sorted);
  EXPECT_EQ(Box->Settings()->ReadString("MRUFont", "Font2", "x"), "");
  // The default of 9 tells a slot reset to 0 from a key that was removed.
  EXPECT_EQ(Box->Settings()->ReadInteger("MRUFont", "FontType2", 9), 0);
  EXPECT_EQ(Box->Settings()->ReadString("MRUFont", "Font1", ""), "Arial");
}

// Without a settings object a new fill drops the recent entries and their
// count, so that the next choice removes no family of the alphabetical part.
TEST_F(FontCombo, ARefillWithoutSettingsStartsWithoutRecentFonts) {
  for (const char* name : {"Noto", "Fixed"}) Choose(name);
  EXPECT_EQ(Box->RecentCount(), 1);
  Box->RefreshFontList();
  EXPECT_EQ(Box->RecentCount(), -1);
  EXPECT_EQ(Items(), Sorted);
  // Arial comes third on purpose: as the first choice after the refill it would be item 0 and
  // would not be recorded. Six recorded choices also push one font out, and the alphabetical part
  // must still be complete.
  for (const char* name : {"Noto", "Zeta", "Arial", "Fixed", "Courier New", "DejaVu Sans"}) Choose(name);
  EXPECT_EQ(Box->RecentCount(), 4);
  EXPECT_EQ(Alphabetical(), Sorted);
}

TEST_F(FontCombo, LoadedSelectsTheFirstItemForAnUnknownText) {
  // Only an editable box can hold a text that is not among its items.
  Box->setEditable(true);
  Box->setEditText("No such font");
  int clicks = 0;
  Box->OnClick = [&](QObject*) { ++clicks; };
  // Selecting the first item here is not a user's choice, so OnClick must stay silent.
  Box->Loaded();
  EXPECT_EQ(Box->currentIndex(), 0);
  EXPECT_EQ(clicks, 0);
  // A user's choice is a click.
  emit Box->activated(3);
  EXPECT_EQ(clicks, 1);
}

TEST(FontPreview, OpensBesideTheBoxOrLeftOfItAtTheScreenEdge) {
  const QRect screen(0, 0, 1280, 1024);
  const QSize preview(200, 50);
  // The preview goes one pixel right of the box and just below it: 100 + 150 + 1 = 251 and 100 +
  // 21 = 121.
  EXPECT_EQ(TkboFontPreview::PlaceBeside(QRect(100, 100, 150, 21), preview, screen), QPoint(251, 121));
  // On the right it would end at 1151 + 200 = 1351, beyond 1280, so it goes left: 1000 - 200 - 1 =
  // 799.
  EXPECT_EQ(TkboFontPreview::PlaceBeside(QRect(1000, 100, 150, 21), preview, screen), QPoint(799, 121));
  // The limit case: 1080 + 200 = 1280 still fits exactly.
  EXPECT_EQ(TkboFontPreview::PlaceBeside(QRect(1029, 0, 50, 21), preview, screen), QPoint(1080, 21));
}

TEST(ComboEdit, TheButtonPanelFollowsTheHeight) {
  TkboComboEdit edit;
  edit.show();
  edit.resize(120, 30);
  // The panel is a square at the right end, two pixels inside the edit's height: 30 - 4 = 26 on
  // each side.
  EXPECT_EQ(edit.Panel()->geometry(), QRect(120 - 30 + 2, 2, 26, 26));
  EXPECT_EQ(edit.Button()->size(), QSize(17, 17)) << "the button keeps its first size";
  edit.SetButtonEnabled(false);
  EXPECT_FALSE(edit.Button()->isEnabled());
  edit.SetButtonEnabled(true);
  // Disabling the whole edit greys the button too, although the button itself was enabled just
  // before.
  edit.setEnabled(false);
  EXPECT_FALSE(edit.Button()->isEnabled());
  edit.setEnabled(true);
  EXPECT_TRUE(edit.Button()->isEnabled());
  QObject* sender = nullptr;
  edit.OnButtonClick = [&](QObject* s) { sender = s; };
  edit.Button()->click();
  // The handler receives the edit as sender, not the inner button.
  EXPECT_EQ(sender, &edit);
}

TEST(ComboEdit, EnterAndEscapeReachTheDialogsButtons) {
  for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    QDialog dialog;
    auto* edit = new TkboComboEdit(&dialog);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    int accepted = 0;
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&] {
      ++accepted;
      dialog.accept();
    });
    dialog.show();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    // The key goes straight to the edit. QDialog clicks its default button on Enter and rejects on
    // Escape, so the results below need the edit to let the key through to the dialog.
    QApplication::sendEvent(edit, &press);
    EXPECT_EQ(accepted, key == Qt::Key_Escape ? 0 : 1) << key;
    EXPECT_EQ(dialog.result(), key == Qt::Key_Escape ? QDialog::Rejected : QDialog::Accepted) << key;
    EXPECT_FALSE(dialog.isVisible());
  }
}

}  // namespace
