/*
 * Shows the designer's settings and writes them back through the designer core. FormShow copies
 * the settings into the controls, while the two colors live in fields of the form, since the
 * swatches only picture them. Closing goes through done: with mrOk it calls CheckFields, stays
 * open on a bad field and otherwise runs Apply before it closes, and with another result it closes
 * without writing. Restoring the defaults acts at once and then takes the same way out as OK.
 */
#include "editors/options/kboOptionsEditor.h"

#include <QColorDialog>
#include <QPainter>

#include "designer/core/kboDesignerCore.h"
#include "designer/core/kboDesignerSettings.h"
#include "designer/seams/kboDesignerServices.h"
#include "designer/seams/kboDialogOpeners.h"
#include "designer/workspace/kboDesignerWorkspace.h"
#include "editors/common/kboNumberField.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/util/kboMessages.h"
#include "platform/ui/kboCommonDialogs.h"
#include "platform/ui/kboDialogs.h"
#include "platform/values/kboMath.h"

namespace {

constexpr TkboCaption OptionsCaptions[] = {
    {"", "3000"},
    {"Label1", "3001"},
    {"Label2", "3002"},
    {"Label3", "3003"},
    {"Label4", "3004"},
    {"CMRB", "3018"},
    {"InchesRB", "3019"},
    {"PixelsRB", "3020"},
    {"Label13", "3013"},
    {"Label14", "3014"},
    {"Label15", "3015"},
    {"Label16", "3016"},
    {"ShowGridCB", "3021"},
    {"AlignGridCB", "3022"},
    {"Label6", "3006"},
    {"Label7", "3007"},
    {"Label9", "3009"},
    {"Label8", "3008"},
    {"Label10", "3010"},
    {"ObjectFontCB", "3024"},
    {"Label11", "3011"},
    {"WorkspaceB", "3025"},
    {"ToolB", "3026"},
    {"LCDCB", "3027"},
    {"Label5", "3005"},
    {"EditAfterInsCB", "3023"},
    {"FreeBandsCB", "3028"},
    {"Label12", "3012"},
    {"Label17", "3017"},
    {"BandsCaptionsCB", "3032"},
    {"DropFieldsCB", "3029"},
    {"StartupCB", "3030"},
    {"RestoreDefaultsB", "3031"},
    {"OkB", "1"},
    {"CancelB", "2"},
};

// Fifteen significant digits give back a typed decimal as it was: 0.1 shows as 0.1, where
// seventeen digits would show 0.10000000000000001.
QString FloatText(double value) { return QString::number(value, 'g', 15); }

// Gives back the caller's own value when no button is checked, so Apply can pass the present units
// and leave them unchanged.
TkboDesignerUnits CheckedUnits(const Ui::kboOptionsEditor& ui, TkboDesignerUnits none) {
  if (ui.CMRB->isChecked()) return duCM;
  if (ui.InchesRB->isChecked()) return duInches;
  if (ui.PixelsRB->isChecked()) return duPixels;
  return none;
}

}  // namespace

TkboOptionsEditor::TkboOptionsEditor(TkboCustomDesigner& designer, TkboDesignerServices& services,
                                     QWidget* parent)
    : QDialog(parent), FDesigner(designer), FServices(services) {
  setupUi(this);
  kboSetupDialog(*this, OptionsCaptions);
  connect(WorkspaceB, &QPushButton::clicked, this, [this] { WorkspaceBClick(); });
  connect(ToolB, &QPushButton::clicked, this, [this] { ToolBClick(); });
  connect(RestoreDefaultsB, &QPushButton::clicked, this, [this] { RestoreDefaultsBClick(); });
  connect(OkB, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(CancelB, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

std::span<const TkboCaption> TkboOptionsEditor::Captions() { return OptionsCaptions; }

// Also runs a second time on the open dialog, from RestoreDefaultsBClick, so it has to set each
// control outright and not count on a fresh form.
void TkboOptionsEditor::FormShow() {
  const TkboDesignerSettings& s = FServices.Core().Settings();
  // Units and their grids stay as they are while a dialog or character grid
  // is in use.
  const TkboGridType grid = FServices.Workspace() ? FServices.Workspace()->Model().GridType() : gt1cm;
  // With no workspace the grid counts as gt1cm, so the unit controls can be used.
  const bool units = grid != gtDialog && grid != gtChar;
  for (QWidget* control : std::initializer_list<QWidget*>{CMRB, InchesRB, PixelsRB, CME, InchesE, PixelsE})
    control->setEnabled(units);
  // Character units check no button.
  const QSignalBlocker a(CMRB), b(InchesRB), c(PixelsRB);
  // An auto-exclusive group does not let its checked button be unchecked by code. It is switched
  // off while the three are set, so that all of them can end up unchecked.
  CMRB->setAutoExclusive(false);
  InchesRB->setAutoExclusive(false);
  PixelsRB->setAutoExclusive(false);
  CMRB->setChecked(FServices.DesignerUnits() == duCM);
  InchesRB->setChecked(FServices.DesignerUnits() == duInches);
  PixelsRB->setChecked(FServices.DesignerUnits() == duPixels);
  // Back on, so that a click on one button unchecks the others again.
  for (QRadioButton* button : {CMRB, InchesRB, PixelsRB}) button->setAutoExclusive(true);
  CME->setText(FloatText(s.Grid1));
  InchesE->setText(FloatText(s.Grid2));
  PixelsE->setText(FloatText(s.Grid3));
  DialogFormE->setText(FloatText(s.Grid4));
  ShowGridCB->setChecked(s.ShowGrid);
  AlignGridCB->setChecked(s.GridAlign);
  CodeWindowFontCB->setCurrentFont(QFont(s.ScriptFontName));
  // The font box can only select a font that exists on this machine. Writing the stored name over
  // it keeps the name of a missing font, and Apply reads this text.
  CodeWindowFontCB->setEditText(s.ScriptFontName);
  // The size is set as text because it need not be one of the sizes in the list.
  CodeWindowSizeCB->setEditText(QString::number(s.ScriptFontSize));
  MemoEditorFontCB->setCurrentFont(QFont(s.MemoFontName));
  MemoEditorFontCB->setEditText(s.MemoFontName);
  MemoEditorSizeCB->setEditText(QString::number(s.MemoFontSize));
  ObjectFontCB->setChecked(s.UseObjectFont);
  // The color buttons change these copies, so a cancel leaves the settings as they were.
  FWorkspaceColor = s.WorkspaceColor;
  FToolsColor = s.ToolsColor;
  PaintSwatches();
  LCDCB->setChecked(s.GridLCD);
  EditAfterInsCB->setChecked(s.EditAfterInsert);
  FreeBandsCB->setChecked(s.FreeBands);
  GapE->setText(QString::number(s.BandsGap));
  BandsCaptionsCB->setChecked(s.ShowBandCaptions);
  DropFieldsCB->setChecked(s.DropFields);
  // Set even when the box is hidden below: Apply reads it in either case and so writes the same
  // value back.
  StartupCB->setChecked(s.ShowStartup);
  // The startup screen belongs to the connections, whose menu item shows
  // only once their dialog is installed.
  StartupCB->setVisible(kboDialogAvailable(TkboDesignerDialog::ddConnections));
}

void TkboOptionsEditor::PaintSwatches() {
  for (const auto& [swatch, color] :
       {std::pair{WorkspacePB, FWorkspaceColor}, std::pair{ToolPB, FToolsColor}}) {
    QPixmap picture(162, 22);
    QPainter painter(&picture);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.setBrush(ToQColor(color));
    // A one-pixel outline reaches one pixel past the given width and height, so 161 by 21 covers
    // the whole 162 by 22 picture and leaves no pixel undrawn.
    painter.drawRect(0, 0, 161, 21);
    swatch->setPixmap(picture);
  }
}

// Changes the color it is given, and repaints the swatches, only when the user chose one; a cancel
// returns false and touches neither.
bool TkboOptionsEditor::ChooseColor(TColor& color) {
  // Offers the button color of the palette as the first custom color. Qt keeps these slots for the
  // whole program and not per dialog, so the slot is filled before the dialog opens.
  QColorDialog::setCustomColor(0, palette().color(QPalette::Button));
  TColorDialog dialog(nullptr);
  dialog.SetColor(color);
  if (!dialog.Execute()) return false;
  color = dialog.Color();
  PaintSwatches();
  return true;
}

void TkboOptionsEditor::WorkspaceBClick() { ChooseColor(FWorkspaceColor); }
void TkboOptionsEditor::ToolBClick() { ChooseColor(FToolsColor); }

void TkboOptionsEditor::RestoreDefaultsBClick() {
  // Takes effect here, before any OK, so a later cancel could not undo it.
  FServices.RestoreState(true, false);
  // The reload must come before done, which applies the controls: without it the old values still
  // shown would be written over the restored ones.
  FormShow();
  done(mrOk);
}

// Each field is checked against the range the settings file keeps too, so
// that what OK takes comes back at the next start.
TkboOptionsEditor::TBadField TkboOptionsEditor::CheckFields() const {
  TBadField bad;
  const auto check = [&bad](QWidget& field, const QString& text, TkboNumberRange range, bool whole,
                            const char* what) {
    std::optional<double> value = kboReadNumberField(field, text.trimmed(), range);
    // A value can be in range and still fail here: 2.5 differs from its floor 2 and is marked and
    // dropped, while 3.0 equals its floor and passes.
    if (value && whole && *value != std::floor(*value)) {
      kboMarkNumberField(field, true);
      value.reset();
    }
    // Only the first bad field is kept for the message and the focus. The fields after it are
    // still checked, so a fraction in a later whole-number field gets its mark too.
    if (value || bad.Field) return;
    bad.Field = &field;
    bad.Reason =
        QStringLiteral("%1 must be %2 from %3 to %4.")
            .arg(QLatin1String(what), whole ? QStringLiteral("a whole number") : QStringLiteral("a number"),
                 FloatToStr(range.Min), FloatToStr(range.Max));
  };
  check(*DialogFormE, DialogFormE->text(), kboDialogGridRange, false, "The grid size of dialog forms");
  // CME stands for all three grid fields, which FormShow enables and disables together. Disabled
  // ones are skipped, since the user could not correct them and Apply does not write them.
  if (CME->isEnabled()) {
    check(*CME, CME->text(), kboCmGridRange, false, "The grid size in centimeters");
    check(*InchesE, InchesE->text(), kboInchGridRange, false, "The grid size in inches");
    check(*PixelsE, PixelsE->text(), kboPixelGridRange, false, "The grid size in pixels");
  }
  check(*GapE, GapE->text(), kboBandsGapRange, true, "The gap between bands");
  // The size boxes take typed text, so what stands in them is checked and not the selected entry.
  check(*CodeWindowSizeCB, CodeWindowSizeCB->currentText(), kboOptionsFontSizeRange, true,
        "The code window's font size");
  check(*MemoEditorSizeCB, MemoEditorSizeCB->currentText(), kboOptionsFontSizeRange, true,
        "The memo editor's font size");
  return bad;
}

// Runs the whole check afresh, marks included.
QWidget* TkboOptionsEditor::BadField() const { return CheckFields().Field; }

void TkboOptionsEditor::done(int result) {
  if (result == mrOk) {
    if (const TBadField bad = CheckFields(); bad.Field) {
      kboErrorMsg(bad.Reason);
      bad.Field->setFocus();
      // Leaving without the base call keeps the dialog open, with the focus on the field to
      // correct.
      return;
    }
    Apply();
  }
  QDialog::done(result);
}

// Every field was checked: the steps run to the end, in this order, each
// through the core, which the views follow.
void TkboOptionsEditor::Apply() {
  // The result is used without a test, which holds only because done calls Apply after a check
  // that found no bad field. The limits are this wide because the real ranges were tested there.
  const auto number = [](const QString& text) { return *kboParseNumber(text.trimmed(), {-1e300, 1e300}); };
  TkboDesignerCore& core = FServices.Core();
  // Stands outside the condition below because the dialog grid can be edited whatever grid is in
  // use.
  core.SetDialogGridSize(number(DialogFormE->text()));
  // The same state as in CheckFields: disabled unit fields were not checked, so they must not be
  // parsed or written here.
  if (CMRB->isEnabled()) {
    core.SetCmGridSize(number(CME->text()));
    core.SetInchGridSize(number(InchesE->text()));
    core.SetPixelGridSize(number(PixelsE->text()));
    // With no button checked (character units) the units stay.
    core.SetUnits(CheckedUnits(*this, core.Units()));
  }
  core.SetShowGrid(ShowGridCB->isChecked());
  core.SetGridAlign(AlignGridCB->isChecked());
  core.SetEditAfterInsert(EditAfterInsCB->isChecked());
  core.SetShowBandCaptions(BandsCaptionsCB->isChecked());
  core.SetDropFields(DropFieldsCB->isChecked());
  core.SetShowStartup(StartupCB->isChecked());
  core.SetFreeBands(FreeBandsCB->isChecked());
  // CheckFields let only whole numbers through, so the conversion cuts nothing off; the two font
  // sizes below rely on the same.
  core.SetBandsGap(int(number(GapE->text())));
  core.SetGridLCD(LCDCB->isChecked());
  core.SetScriptFont(CodeWindowFontCB->currentText(), int(number(CodeWindowSizeCB->currentText())));
  core.SetMemoFont(MemoEditorFontCB->currentText(), int(number(MemoEditorSizeCB->currentText())));
  core.SetUseObjectFont(ObjectFontCB->isChecked());
  // The colors come from the form's fields, as no control holds them as values.
  core.SetWorkspaceColor(FWorkspaceColor);
  core.SetToolsColor(FToolsColor);
}

bool kboOpenOptionsEditor(TkboCustomDesigner& designer, TObject*) {
  TkboDesignerServices* services = kboDesignerServices(&designer);
  // The dialog reads and writes its settings through the services, so a designer without them
  // opens nothing.
  if (!services) return false;
  TkboOptionsEditor dialog(designer, *services, kboDialogParent(&designer));
  dialog.FormShow();
  // The settings were already written in done, before the dialog closed; the result only tells the
  // caller whether that happened.
  return kboShowDialog(dialog) == mrOk;
}
