// The "Report Settings" dialog: printer, copies and engine options, the
// password, template inheritance (leave, detach, or inherit from a template
// of the templates folder) and the report's description. OK checks the
// fields first; a bad one is marked and nothing is written.
#pragma once

#include <QDialog>
#include <functional>
#include <span>

#include "designer/dialogs/kboDialogBase.h"
#include "platform/graphics/kboPicture.h"
#include "platform/kernel/kboStringList.h"
#include "ui_kboReportEditor.h"

class TObject;
class TkboCustomDesigner;
class TkboReport;

class TkboReportEditorForm : public QDialog, public Ui::kboReportEditor {
 public:
  // What the dialog needs of the designer window: the templates folder and
  // the list of templates in it.
  struct TTemplates {
    std::function<QString()> Folder;
    std::function<void(const QString&)> SetFolder;
    std::function<void(TStrings*)> List;
  };

  TkboReportEditorForm(TkboCustomDesigner* designer, TTemplates templates, QWidget* parent = nullptr);

  void Load();
  // OK takes effect only when the copies are a number of 1 or more.
  void done(int result) override;

  void FillTemplatelist();
  // A folder that exists becomes the templates folder.
  void ChangeTemplateFolder(const QString& folder);
  void BrowseBClick();
  void PictureBClick();
  // OK is the default button everywhere but on the inheritance page.
  void PageControlChange();
  // The full names of the templates offered, in the list's order.
  const TStringList& Templates() const { return FTemplates; }

  static std::span<const TkboCaption> Captions();

 private:
  void Apply();
  void ShowPicture();

  TkboCustomDesigner* FDesigner;
  TkboReport* FReport;
  TTemplates FTemplatesSource;
  TStringList FTemplates;
  TPicture FPicture;
};

bool kboOpenReportEditor(TkboCustomDesigner& designer, TObject* object);
