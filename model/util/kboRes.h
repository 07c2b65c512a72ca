// The resource manager: every user-visible text of the library under a short
// key, the language files that can replace the built-in English texts, and the
// tool-bar image strips cut into image lists on first use. A key without a
// text comes back as itself.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>
#include <vector>

#include "platform/graphics/kboImageList.h"
#include "platform/kernel/kboStringList.h"

class QAbstractButton;
class QAction;
class QIcon;
class QObject;
class TStream;

class TkboResources {
 public:
  // Lists the language files ("*.kbz") of LanguageFolder; the program's folder
  // by default.
  explicit TkboResources(const QString& languageFolder = QString());
  ~TkboResources();
  TkboResources(const TkboResources&) = delete;
  TkboResources& operator=(const TkboResources&) = delete;

  // The text for Key, found without regard to case; an unknown key answers
  // itself. A leading "!" of the answer is dropped.
  QString Get(const QString& key) const;
  // Adds a key with its text, or replaces the text of a known key.
  void Add(const QString& key, const QString& text);
  // "name=value" lines; a line whose name or value is empty is skipped.
  void AddStrings(const QString& text);
  // Reads one resource document held in Text.
  void AddXML(const QByteArray& text);
  void Clear();
  // A missing file is no error: nothing happens.
  void LoadFromFile(const QString& fileName);
  // Reads one resource document and adds its entries, then refreshes the
  // script engine's texts. A malformed document or a bad CodePage raises and
  // adds nothing; the texts held before stay.
  void LoadFromStream(TStream& stream);
  // Copies the texts of the script engine's 17 message keys into its messages.
  void UpdateScriptErrorTexts();
  // The F1 hook of every window; there is no help system to open.
  void Help(QObject* sender) {}
  int Count() const { return int(FKeys.size()); }

  // The image lists, cut from their built-in strip when still empty. A strip
  // that cannot be read raises; the list stays empty for the next try.
  TImageList& DesignButtonImages();
  TImageList& PreviewButtonImages();
  TImageList& ObjectButtonImages();
  TImageList& WizardButtonImages();
  // Greyed companions of the designer images, filled with them.
  TImageList& DisabledButtonImages() { return FDisabledButtonImages; }
  // Append the images of Bitmap (emptying the list first when Clear is set).
  void SetDesignButtonImages(const QImage& bitmap, bool clear);
  void SetPreviewButtonImages(const QImage& bitmap, bool clear);
  void SetObjectButtonImages(const QImage& bitmap, bool clear);
  void SetWizardButtonImages(const QImage& bitmap, bool clear);
  // The designer image Index for the button or action, with its greyed image
  // when disabled.
  void SetGlyph(QAbstractButton* button, int index);
  void SetGlyph(QAction* action, int index);

  const TStringList& Languages() const { return FLanguages; }
  // The folder of the language files; Folder empty for the program's.
  const QString& LanguageFolder() const { return FLanguageFolder; }
  void SetLanguageFolder(const QString& folder);
  // The file of a listed language, found without regard to case; empty
  // when there is none.
  QString LanguageFile(const QString& language) const;
  const QString& HelpFile() const { return FHelpFile; }
  int CodePage() const { return FCodePage; }

 private:
  QIcon GlyphIcon(int index);
  struct KeyEntry {
    QString Key;
    int TextIndex;
  };
  // Bisection of the sorted key list; Index receives the place found or the
  // place where the key belongs.
  bool FindKey(const QString& key, int& index) const;
  void FillLanguages(const QString& folder);
  TImageList& Filled(TImageList& list, const char* stripName,
                     void (TkboResources::*setter)(const QImage&, bool));

  TImageList FDisabledButtonImages{16, 16};
  TImageList FDesignButtonImages{16, 16};
  std::vector<KeyEntry> FKeys;  // sorted without regard to case
  TImageList FObjectButtonImages{16, 16};
  TImageList FPreviewButtonImages{16, 16};
  TStringList FTexts;  // in the order the keys were first added
  TImageList FWizardButtonImages{32, 32};
  TStringList FLanguages;
  QString FLanguageFolder;
  QString FHelpFile = QStringLiteral("KBUser.chm");
  int FCodePage = 0;
};

// The one resource manager, created on first use and freed by DoneModel.
TkboResources& kboResources();
void kboFreeResources();
// The text of a numeric key ("200" for 200).
QString kboGet(int id);
// The text of a named key ("prPict").
QString kboGet(const char* key);
