// The "Page Options" dialog of the designer's current report page: paper,
// orientation, margins, trays, columns, duplex and the page flags, lengths
// in the designer's units. OK checks every field before anything is
// written, then sets the page and the page of every subreport on it.
#pragma once

#include <QDialog>
#include <span>

#include "designer/core/kboDesignerUnits.h"
#include "designer/dialogs/kboDialogBase.h"
#include "preview/dialogs/kboPaperFields.h"
#include "ui_kboPageEditor.h"

class TObject;
class TkboCustomDesigner;
class TkboReportPage;

class TkboPageEditorForm : public QDialog, public Ui::kboPageEditor {
 public:
  explicit TkboPageEditorForm(QWidget* parent = nullptr);

  void Load(TkboReportPage* page, TkboDesignerUnits units);
  // OK takes effect only when every field can be taken: a bad one is
  // marked and focused, a message says what it takes, and the dialog stays
  // open.
  void done(int result) override;
  // The first field whose value can't be taken: no number, a paper side
  // not above 0 or past 10,000 mm, a negative margin, margins that leave no
  // room to print, a bad column position line. Null when all can.
  QWidget* BadField() const;

  // Turning the sheet runs the paper-size step with the turn.
  void PortraitRBClick();
  // The printer's size of the chosen paper in the chosen orientation; a
  // custom sheet keeps its size unless Turned.
  void SizeCBClick(bool turned = false);
  // A size typed by hand is a custom size.
  void WidthEChange();
  // Columns of equal width across the printable width.
  void UpDown1Click();

  static std::span<const TkboCaption> Captions();

 private:
  QString FromMm(double value, bool horizontal) const;
  // The field's text in millimetres; false when it holds no number.
  bool ToMm(const QString& text, bool horizontal, double& value) const;
  struct TBadField {
    QWidget* Field = nullptr;
    // What the field takes, as the message says it.
    QString Reason;
  };
  TBadField CheckFields() const;
  void ApplyTo(TkboReportPage* page) const;
  TkboPaperFields PaperFields();

  TkboReportPage* FPage = nullptr;
  TkboDesignerUnits FUnits = duCM;
  bool FUpdating = false;
};

bool kboOpenPageEditor(TkboCustomDesigner& designer, TObject* object);
