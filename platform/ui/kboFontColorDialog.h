// The font dialog of the common dialogs: Qt's font dialog with the font's
// colour under it, since a text is drawn in its font's colour and the
// colour belongs to the font that is chosen. The colour box offers the
// sixteen basic colours, the font's own colour when it is another, and
// "Other..." for any colour through the colour dialog.
#pragma once

#include <QDialog>

#include "platform/graphics/kboGraphics.h"

class QComboBox;
class QFontDialog;
class TFont;

class TkboFontColorDialog : public QDialog {
 public:
  // Starts from Font, its size in points and its colour.
  explicit TkboFontColorDialog(const TFont& font, QWidget* parent = nullptr);
  ~TkboFontColorDialog() override;

  QFontDialog& Fonts() const { return *FFonts; }
  QComboBox& ColorBox() const { return *FColorBox; }
  TColor CurrentColor() const;
  // A colour none of the box's entries holds gets an entry of its own.
  void SetCurrentColor(TColor color);
  // The chosen face, size, style and colour into Font; the rest of it
  // (character set, pitch) stays, and so does its face when the dialog
  // showed another in its place and no other was chosen.
  void ApplyTo(TFont& font) const;

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ChooseOther();
  // The font dialog's sample writes in the chosen colour.
  void ShowColorInSample();

  QFontDialog* FFonts;
  QComboBox* FColorBox;
  // The entry chosen before "Other...", which a cancelled dialog goes back to.
  int FChosen = 0;
  // The entry that shows the colour set last when that is another colour of
  // the same look (the default colour as Black): chosen, it answers that
  // colour; -1: none.
  int FKeptIndex = -1;
  TColor FKept = clBlack;
  // The face the dialog showed for the font's at the start.
  QString FShownFamily;
};
