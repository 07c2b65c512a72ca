/*
 * Publishes the properties of the common dialog components and runs the dialogs. An Execute copies
 * the stored properties into a Qt dialog on the stack, hands it to TCommonDialog::ShowModal and
 * reads the dialog back while it still exists; an earlier return leaves the properties untouched.
 * Opening and saving share one Execute, which asks the virtual Saves() which of the two it is
 * doing.
 */
#include "platform/ui/kboCommonDialogs.h"

#include <QColorDialog>
#include <QFileDialog>

#include "platform/kernel/kboClassBuilder.h"
#include "platform/ui/kboDialogs.h"
#include "platform/ui/kboFontColorDialog.h"

KBO_CLASS_INFO(TCommonDialog, c) { c.prop("Title", &TCommonDialog::Title, &TCommonDialog::SetTitle); }

KBO_CLASS_INFO(TOpenDialog, c) {
  using D = TOpenDialog;
  c.prop("DefaultExt", &D::DefaultExt, &D::SetDefaultExt);
  c.prop("FileName", &D::FileName, &D::SetFileName);
  c.prop("Filter", &D::Filter, &D::SetFilter);
  c.prop("FilterIndex", &D::FilterIndex, &D::SetFilterIndex).def(1);
  c.prop("InitialDir", &D::InitialDir, &D::SetInitialDir);
  c.prop("Options", &D::Options, &D::SetOptions).def(0).type("TOpenOptions");
}

KBO_CLASS_INFO(TSaveDialog, c) {}

KBO_CLASS_INFO(TColorDialog, c) {
  c.prop("Color", &TColorDialog::Color, &TColorDialog::SetColor).def(clBlack).type("TColor");
  c.prop("Options", &TColorDialog::Options, &TColorDialog::SetOptions).def(0).type("TColorDialogOptions");
}

KBO_CLASS_INFO(TFontDialog, c) {
  c.prop("Font", &TFontDialog::Font, &TFontDialog::SetFont);
  c.prop("Options", &TFontDialog::Options, &TFontDialog::SetOptions).def(0).type("TFontDialogOptions");
}

namespace {

// "Text files|*.txt;*.text|All|*" as Qt's name filters, "Text files (*.txt
// *.text)". A name that shows its patterns already, "Report (*.kbt)|*.kbt",
// is taken as it stands.
QStringList NameFilters(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList filters;
  // A last name without patterns is dropped: "Text|*.txt|All" gives one filter. An empty Filter
  // splits into a single empty part and gives none.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString& name = parts[i];
    const QString patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
    const QString shown = QStringLiteral("(") + patterns + QLatin1Char(')');
    filters << (name.trimmed().endsWith(shown) ? name.trimmed() : name + QLatin1Char(' ') + shown);
  }
  return filters;
}

}  // namespace

bool TCommonDialog::ShowModal(QDialog& dialog) const {
  // Runs after Execute has set its own window title, so a Title replaces "Open" or "Save As" and
  // an empty one leaves it.
  if (!FTitle.isEmpty()) dialog.setWindowTitle(FTitle);
  return Dialogs().ShowModal(dialog) == mrOk;
}

TOpenDialog::TOpenDialog(TComponent* owner) : TCommonDialog(owner), FFiles(kbo::MakeOwned<TStringList>()) {}

bool TOpenDialog::Execute() {
  QFileDialog dialog(kboDialogParent());
  const QStringList filters = NameFilters(FFilter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // FilterIndex 2 selects filters[1]; an index outside the list leaves Qt's own selection.
    if (FFilterIndex >= 1 && FFilterIndex <= filters.size())
      dialog.selectNameFilter(filters[FFilterIndex - 1]);
  }
  if (!FInitialDir.isEmpty()) dialog.setDirectory(FInitialDir);
  if (!FDefaultExt.isEmpty()) dialog.setDefaultSuffix(FDefaultExt);
  if (Saves()) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(FOptions & kboOfOverwritePrompt));
  } else {
    dialog.setFileMode((FOptions & kboOfAllowMultiSelect) ? QFileDialog::ExistingFiles
                                                          : QFileDialog::ExistingFile);
  }
  // Comes after setDirectory so that an absolute path in FileName decides the folder over
  // InitialDir.
  if (!FFileName.isEmpty()) dialog.selectFile(FFileName);
  // Qt titles only its own dialog: the platform's (GTK's) one stays untitled
  // unless it is told.
  dialog.setWindowTitle(Saves() ? QFileDialog::tr("Save As") : QFileDialog::tr("Open"));
  if (!ShowModal(dialog)) return false;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return false;
  FFiles->Clear();
  FFiles->AddStrings(chosen);
  FFileName = chosen.front();
  // indexOf gives -1 for a filter that is not in the list, as when Filter is empty; that becomes 0
  // here and then 1.
  FFilterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
  if (FFilterIndex == 0) FFilterIndex = 1;
  return true;
}

bool TColorDialog::Execute() {
  QColorDialog dialog(ToQColor(ColorToRGB(FColor)), kboDialogParent());
  if (!ShowModal(dialog)) return false;
  // currentColor holds even when a service answers mrOk without accepting the dialog; Qt fills
  // selectedColor only on acceptance.
  FColor = FromQColor(dialog.currentColor());
  return true;
}

TFontDialog::TFontDialog(TComponent* owner) : TCommonDialog(owner), FFont(kbo::MakeOwned<TFont>()) {}

bool TFontDialog::Execute() {
  TkboFontColorDialog dialog(*FFont, kboDialogParent());
  if (!ShowModal(dialog)) return false;
  // Changes the owned font in place, so a pointer got from Font() stays valid.
  dialog.ApplyTo(*FFont);
  return true;
}
