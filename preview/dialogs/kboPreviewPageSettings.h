// The modal dialog in which the user changes the paper of a prepared page:
// a size from the current printer's paper list or typed, the orientation,
// the margins, and whether the change goes to this page or to all. On OK
// it edits the page it was given (after checking every field); applying the
// result to the prepared pages is the caller's. Values are shown in
// centimetres or inches, as the designer last stored its unit.
#pragma once

#include <QStringList>
#include <cstdint>
#include <memory>

#include "platform/kernel/kboWeak.h"
#include "preview/dialogs/kboHelpDialog.h"
#include "preview/dialogs/kboPaperFields.h"
#include "ui_kboPreviewPageSettings.h"

class TkboReport;
class TkboReportPage;

// The designer's measurement units, as its settings store them.
enum TkboDesignerUnits : uint8_t { duCM, duInches, duPixels, duChars };

class TkboPageSettingsForm : public TkboHelpDialog, public Ui::kboPreviewPageSettings {
 public:
  explicit TkboPageSettingsForm(QWidget* parent = nullptr);

  bool GetApplyToAll() const { return ApplyToAllRB->isChecked(); }
  // The user changed a field from what was shown: only then does OK change
  // the page.
  bool FieldsChanged() const { return FieldTexts() != FShownFields; }
  TkboDesignerUnits Units() const { return FUnits; }
  // OK applies changed fields to Page, unless one is bad (checked too when
  // the settings go to all pages): then it says so, focuses that field and
  // stays open.
  void done(int result) override;

  // The page edited, shared with the caller, which stores it after OK: no
  // script reaches a page built for the preview.
  std::shared_ptr<TkboReportPage> Page;
  // Not owned: none once it is freed while the dialog is open.
  kbo::Weak<TkboReport> Report;  // whose settings file holds the unit

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Fills the dialog from Page in the designer's unit.
  void ShowPage(const TkboReportPage& page);
  void OrientationClick();
  // Asks the printer for the chosen paper's size in the orientation and
  // shows it. Turned: the orientation changed, which turns a custom sheet.
  void SizeBoxClick(bool turned);
  void WidthHeightChange();
  void ReadUnits();
  QString FromMillimetres(double value) const;
  // The text's value in millimetres; false when it holds no number.
  bool ToMillimetres(const QString& text, double& value) const;
  TkboPaperFields PaperFields();
  // The first field whose value can't be taken: not a number, a side not
  // above 0 or past 10,000 mm, a negative margin, margins that leave no
  // room to print. Null when all can.
  QLineEdit* BadField() const;
  void Apply(TkboReportPage& page);
  // What the fields show, each as text.
  QStringList FieldTexts() const;

  TkboDesignerUnits FUnits = duCM;
  bool FUpdating = false;
  QStringList FShownFields;
};
