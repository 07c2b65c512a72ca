// The "Fill Editor" dialog: a brush, gradient or glass fill, each on its own
// page. The page shown when the dialog closes decides the kind of the
// result; what was typed on the other pages is dropped.
#pragma once

#include <QDialog>
#include <span>

#include "designer/dialogs/kboDialogBase.h"
#include "model/objects/kboFill.h"
#include "ui_kboEditFill.h"

class TObject;
class TkboCustomDesigner;

class TkboFillEditorForm : public QDialog, public Ui::kboEditFill {
 public:
  explicit TkboFillEditorForm(QWidget* parent = nullptr);
  ~TkboFillEditorForm() override;

  // Copies a brush, gradient or glass fill to its page and shows that page;
  // anything else changes nothing.
  void SetFill(TkboCustomFill* value);
  // The fill of the page shown (owned by the dialog); null without one.
  TkboCustomFill* GetFill() const;
  // Only a brush fill can be made: the other pages are hidden.
  void SetIsSimpleFill(bool value);
  // Reads the blend as the field is left; false, the field marked and the
  // fill unchanged, when it is no number from 0 to 1.
  bool GlassBlendEExit();

  void done(int result) override;

  static std::span<const TkboCaption> Captions();

 private:
  void UpdateControls();
  void Changed();

  kbo::Owned<TkboBrushFill> FBrushFill;
  kbo::Owned<TkboGradientFill> FGradientFill;
  kbo::Owned<TkboGlassFill> FGlassFill;
  bool FIsSimpleFill = false;
  bool FUpdating = false;
};

// The designer's fill dialog on an object with a Fill property (a view, a
// band, a highlight, a style): on OK the object's Fill takes the result,
// kind included. Shapes get only the brush page.
bool kboOpenFillEditor(TkboCustomDesigner& designer, TObject* object);
