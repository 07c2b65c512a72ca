// The "Designer Options" dialog: grid units and sizes, the code and memo
// editors' fonts, colours, band and insertion options. It reads the
// designer's settings when opened and writes them through the designer's
// setters on OK, after checking every field; it keeps nothing itself.
#pragma once

#include <QDialog>
#include <span>

#include "designer/dialogs/kboDialogBase.h"
#include "platform/graphics/kboGraphics.h"
#include "ui_kboOptionsEditor.h"

class TObject;
class TkboCustomDesigner;
class TkboDesignerServices;

class TkboOptionsEditor : public QDialog, public Ui::kboOptionsEditor {
 public:
  TkboOptionsEditor(TkboCustomDesigner& designer, TkboDesignerServices& services, QWidget* parent = nullptr);

  // Fills the dialog from the designer.
  void FormShow();
  // OK writes only when every number can be taken; a bad field is marked,
  // a message says what it takes, and the dialog stays open.
  void done(int result) override;
  // The first field that holds no value it takes; null when all do.
  QWidget* BadField() const;
  void WorkspaceBClick();
  void ToolBClick();
  // The designer takes its built-in defaults, which the dialog then shows
  // and writes back as it closes.
  void RestoreDefaultsBClick();

  TColor WorkspaceColor() const { return FWorkspaceColor; }
  TColor ToolsColor() const { return FToolsColor; }
  static std::span<const TkboCaption> Captions();

 private:
  struct TBadField {
    QWidget* Field = nullptr;
    // What the field takes, as the message says it.
    QString Reason;
  };
  TBadField CheckFields() const;
  void Apply();
  void PaintSwatches();
  // A colour from the colour dialog; false when cancelled.
  bool ChooseColor(TColor& color);

  TkboCustomDesigner& FDesigner;
  TkboDesignerServices& FServices;
  TColor FWorkspaceColor = clWindow;
  TColor FToolsColor = clWindow;
};

bool kboOpenOptionsEditor(TkboCustomDesigner& designer, TObject* object);
