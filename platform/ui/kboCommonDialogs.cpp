#include "platform/ui/kboCommonDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>

#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/ui/kboDialogs.h"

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

// "Text files|*.txt;*.text|All|*" as Qt's name filters.
QStringList NameFilters(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
  }
  return filters;
}

}  // namespace

bool TCommonDialog::ShowModal(QDialog& dialog) const {
  if (!FTitle.isEmpty()) dialog.setWindowTitle(FTitle);
  return Dialogs().ShowModal(dialog) == mrOk;
}

TOpenDialog::TOpenDialog(TComponent* owner) : TCommonDialog(owner), FFiles(kbo::MakeOwned<TStringList>()) {}

bool TOpenDialog::Execute() {
  QFileDialog dialog(QApplication::activeWindow());
  const QStringList filters = NameFilters(FFilter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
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
  FFilterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
  if (FFilterIndex == 0) FFilterIndex = 1;
  return true;
}

bool TColorDialog::Execute() {
  QColorDialog dialog(ToQColor(ColorToRGB(FColor)), QApplication::activeWindow());
  if (!ShowModal(dialog)) return false;
  FColor = FromQColor(dialog.currentColor());
  return true;
}

TFontDialog::TFontDialog(TComponent* owner) : TCommonDialog(owner), FFont(kbo::MakeOwned<TFont>()) {}

bool TFontDialog::Execute() {
  QFontDialog dialog(FFont->ToQFont(), QApplication::activeWindow());
  if (!ShowModal(dialog)) return false;
  const QFont chosen = dialog.currentFont();
  const auto update = kbo::UpdateScope(*FFont);
  FFont->SetName(chosen.family());
  if (chosen.pointSize() > 0) FFont->SetSize(chosen.pointSize());
  TFontStyles style;
  if (chosen.bold()) style.Include(fsBold);
  if (chosen.italic()) style.Include(fsItalic);
  if (chosen.underline()) style.Include(fsUnderline);
  if (chosen.strikeOut()) style.Include(fsStrikeOut);
  FFont->SetStyle(style);
  return true;
}
