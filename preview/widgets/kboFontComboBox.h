// The font-name box of the designer's text tool bar: the installed font
// families in alphabetical order, with the five fonts chosen last on top
// (newest first, above a separator; each also stays in the alphabetical
// part), kept in the settings file's section "MRUFont" when the host hands
// over a settings object. While the list is down, a preview window beside
// it shows the highlighted family's name in that font.
//
// Qt tells no TrueType from device fonts: a scalable family carries the
// type flag 4 (TrueType), any other the flag 2 (device).
#pragma once

#include <QComboBox>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "platform/kernel/kboClasses.h"

class QLabel;
class TCustomIniFile;

// A borderless tool window with one label in a large font.
class TkboFontPreview : public QWidget {
 public:
  explicit TkboFontPreview(QWidget* owner);
  QLabel* Panel() const { return FPanel; }
  // Where the preview of a box at Box (screen coordinates) opens: right
  // of its bottom-right corner, or left of it where the screen ends.
  static QPoint PlaceBeside(const QRect& box, const QSize& preview, const QRect& screen);

 private:
  QLabel* FPanel;
};

class TkboFontComboBox : public QComboBox {
  Q_OBJECT
 public:
  static constexpr int TrueTypeFont = 4;
  static constexpr int DeviceFont = 2;
  static constexpr int MaxRecent = 5;
  // A family with its type flags.
  using TFamily = std::pair<QString, int>;

  explicit TkboFontComboBox(QWidget* parent = nullptr);
  ~TkboFontComboBox() override;

  // Kept for the host; nothing reads it. Empty sets the default.
  QString MRURegKey() const { return FMRURegKey; }
  void SetMRURegKey(const QString& value);
  bool ShowMRU = true;
  // The box owns the settings object from now on.
  void SetSettings(kbo::Owned<TCustomIniFile> settings);
  TCustomIniFile* Settings() const { return FSettings.get(); }
  // The index of the last recent entry on top; -1 for none.
  int RecentCount() const { return FRecentCount; }
  // The installed families; tests give their own.
  std::function<std::vector<TFamily>()> Families;
  // The box's own click: a choice of the user's, not a fill of the list.
  std::function<void(QObject* sender)> OnClick;
  TkboFontPreview* Preview() const { return FPreview; }

  // Fills the list: the families sorted and listed once, then the recent
  // fonts of the settings file on top, those no longer installed erased.
  virtual void RefreshFontList();
  // After the form was read, and when the installed fonts change: the list
  // filled anew, item 0 selected when the text is no family.
  void Loaded();
  // The user chose item Index: it becomes the newest recent font.
  void ChooseItem(int index);
  // The type flags of item Index.
  int FontType(int index) const;

  void showPopup() override;
  void hidePopup() override;

 private:
  void WriteRecent();

  QString FMRURegKey;
  kbo::Owned<TCustomIniFile> FSettings;
  int FRecentCount = -1;
  bool FUpdating = false;
  TkboFontPreview* FPreview;
};
