// What the paper dialogs (the preview's page settings and the designer's
// page options) share: the orientation pictures, and the step that shows
// the printer's size of the paper chosen in the orientation chosen.
#pragma once

#include <QPixmap>
#include <functional>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QWidget;

// A sheet with lines of text, Width x Height pixels.
QPixmap kboSheetPicture(int width, int height);

// A dialog's paper fields and its conversion of lengths.
struct TkboPaperFields {
  QComboBox* SizeCB;
  QLineEdit* WidthE;
  QLineEdit* HeightE;
  QRadioButton* PortraitRB;
  QWidget* PortraitImg;
  QWidget* LandscapeImg;
  // A field's text in millimetres; false when it holds no number.
  std::function<bool(const QString& text, bool horizontal, double& millimetres)> ToMm;
  std::function<QString(double millimetres, bool horizontal)> FromMm;
  // Set while the dialog fills its fields: the step does nothing then.
  bool* Updating;
};

// Shows the picture of the orientation checked, then runs the size step
// with the turn.
void kboPaperOrientationClick(const TkboPaperFields& fields);
// The width and height of the chosen paper in the chosen orientation, from
// the current printer; the printer stays set as it was. A custom sheet
// keeps the size typed unless Turned, which exchanges its sides. A printer
// that can't be used is reported and the fields stay as they were.
void kboPaperSizeStep(const TkboPaperFields& fields, bool turned);
