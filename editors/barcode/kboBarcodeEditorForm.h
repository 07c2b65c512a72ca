// The "Barcode Editor" dialog of a one-dimensional barcode object: its
// code (an expression), symbology, check digit, human-readable text, zoom
// and rotation, beside a sample the generator draws for "12345678". OK
// writes only after the code and the zoom were checked: a bracketed code
// says what is wrong, a bad zoom marks the field; either keeps the dialog
// open and leaves the object as it was.
#pragma once

#include <QDialog>
#include <QImage>
#include <span>

#include "designer/dialogs/kboDialogBase.h"
#include "editors/common/kboNumberField.h"
#include "ui_kboBarcodeEditor.h"

class TObject;
class TkboBarCodeView;
class TkboCustomDesigner;
class TkboReport;

class TkboBarcodeEditorForm : public QDialog, public Ui::kboBarcodeEditor {
 public:
  // Designer answers the code's expression button; null leaves it without effect.
  explicit TkboBarcodeEditorForm(TkboCustomDesigner* designer, QWidget* parent = nullptr);

  TkboBarCodeView* Barcode() const { return FBarcode; }
  void SetBarcode(TkboBarCodeView* value) { FBarcode = value; }

  // Fills the type list, loads the object and draws the sample.
  void FormShow();
  // With OK, writes the object when every field is valid and closes;
  // otherwise marks the bad field and stays open.
  void done(int result) override;
  // Writes the fields to the object; false, and nothing written, when the
  // zoom is no number above the model's lower bound.
  bool Apply();

  void CodeEButtonClick();
  // Draws the sample into the paint box.
  void ExamplePBPaint();
  // The sample as drawn for the current fields, at the paint box's size.
  QImage SampleImage() const;
  // The angle of the checked rotation button: 270 when none of the others.
  int Rotation() const;

  static std::span<const TkboCaption> Captions();
  // The zooms the dialog accepts: above 0, up to what a file keeps.
  static const TkboNumberRange ZoomRange;

 private:
  void UpDown1Click();
  void ZoomEChange();

  TkboCustomDesigner* FDesigner;
  TkboBarCodeView* FBarcode = nullptr;
};

// Why Report could not read Expression when it prints: the engine's syntax
// error in the report's script language, or nothing. What the report finds
// by name (a data set's field, a system or report variable) is read without
// the script, and taken.
QString kboBarcodeExpressionProblem(const TkboReport* report, const QString& expression);

// The dialog on a barcode object; true when it was confirmed.
bool kboOpenBarcodeEditor(TkboCustomDesigner& designer, TObject* object);
