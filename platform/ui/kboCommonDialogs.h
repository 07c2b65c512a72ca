// The common dialogs: a file to open or save, a colour, a font. Each is a
// component whose Execute shows Qt's dialog modally through the dialog
// service (Dialogs()), so that tests answer it, and takes the user's choice
// back into its properties only when the user confirmed.
#pragma once

#include <QString>

#include "platform/graphics/kboFont.h"
#include "platform/graphics/kboGraphics.h"
#include "platform/kernel/kboClasses.h"
#include "platform/kernel/kboStringList.h"

class QDialog;

// Bits of TOpenDialog.Options, in the order of the scripts' TOpenOptions.
enum : int {
  kboOfReadOnly = 1 << 0,
  kboOfOverwritePrompt = 1 << 1,
  kboOfAllowMultiSelect = 1 << 6,
  kboOfFileMustExist = 1 << 9,
};

class TCommonDialog : public TComponent {
  KBO_CLASS(TCommonDialog, TComponent)
 public:
  explicit TCommonDialog(TComponent* owner) : TComponent(owner) {}
  // True when the user confirmed; the base has nothing to show.
  virtual bool Execute() { return false; }

  const QString& Title() const { return FTitle; }
  void SetTitle(const QString& value) { FTitle = value; }

 protected:
  // Shows Dialog modally through the dialog service, titled.
  bool ShowModal(QDialog& dialog) const;

 private:
  QString FTitle;
};

// Filter is "Text files|*.txt|All files|*" (pairs of a name and patterns
// separated by ";"); FilterIndex counts its pairs from 1.
class TOpenDialog : public TCommonDialog {
  KBO_CLASS(TOpenDialog, TCommonDialog)
 public:
  explicit TOpenDialog(TComponent* owner);
  bool Execute() override;

  const QString& FileName() const { return FFileName; }
  void SetFileName(const QString& value) { FFileName = value; }
  const QString& Filter() const { return FFilter; }
  void SetFilter(const QString& value) { FFilter = value; }
  int FilterIndex() const { return FFilterIndex; }
  void SetFilterIndex(int value) { FFilterIndex = value; }
  const QString& InitialDir() const { return FInitialDir; }
  void SetInitialDir(const QString& value) { FInitialDir = value; }
  const QString& DefaultExt() const { return FDefaultExt; }
  void SetDefaultExt(const QString& value) { FDefaultExt = value; }
  int Options() const { return FOptions; }
  void SetOptions(int value) { FOptions = value; }
  // Every file chosen, also when only one may be.
  TStrings* Files() const { return FFiles.get(); }

 protected:
  // Saving asks for a name that need not exist.
  virtual bool Saves() const { return false; }

 private:
  QString FFileName, FFilter, FInitialDir, FDefaultExt;
  int FFilterIndex = 1;
  int FOptions = 0;
  kbo::Owned<TStringList> FFiles;
};

class TSaveDialog : public TOpenDialog {
  KBO_CLASS(TSaveDialog, TOpenDialog)
 public:
  explicit TSaveDialog(TComponent* owner) : TOpenDialog(owner) {}

 protected:
  bool Saves() const override { return true; }
};

class TColorDialog : public TCommonDialog {
  KBO_CLASS(TColorDialog, TCommonDialog)
 public:
  explicit TColorDialog(TComponent* owner) : TCommonDialog(owner) {}
  bool Execute() override;

  TColor Color() const { return FColor; }
  void SetColor(TColor value) { FColor = value; }
  int Options() const { return FOptions; }
  void SetOptions(int value) { FOptions = value; }

 private:
  TColor FColor = clBlack;
  int FOptions = 0;
};

// The font with its colour (TkboFontColorDialog).
class TFontDialog : public TCommonDialog {
  KBO_CLASS(TFontDialog, TCommonDialog)
 public:
  explicit TFontDialog(TComponent* owner);
  bool Execute() override;

  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* value) {
    if (value) FFont->Assign(value);
  }
  int Options() const { return FOptions; }
  void SetOptions(int value) { FOptions = value; }

 private:
  kbo::Owned<TFont> FFont;
  int FOptions = 0;
};
