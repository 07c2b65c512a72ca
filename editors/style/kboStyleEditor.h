// The "Style Editor" dialog: the report's named styles, each a fill, a font
// and a frame with flags saying which of them it applies, added, deleted,
// renamed, and loaded from and saved to style files ("kbq"). It edits a
// working copy, which replaces the report's styles on OK.
#pragma once

#include <QDialog>
#include <span>

#include "designer/dialogs/kboDialogBase.h"
#include "model/report/kboStyles.h"
#include "platform/kernel/kboClasses.h"
#include "ui_kboStyleEditor.h"

class TObject;
class TkboCustomDesigner;
class TkboReport;

class TkboStyleEditorForm : public QDialog, public Ui::kboStyleEditor {
 public:
  explicit TkboStyleEditorForm(TkboReport* report, QWidget* parent = nullptr);
  ~TkboStyleEditorForm() override;

  TkboStyles& Styles() const { return *FStyles; }
  // The style of the selected node; null when none is selected.
  TkboStyleItem* SelectedStyle() const;

  // Rebuilds the nodes and selects Index (the last node when it is past
  // the end; none for -1).
  void FillTree(int index);
  void AddBClick();
  void DeleteBClick();
  void EditBClick();
  // The fill, font or frame dialog on the selected style, by the Tag of
  // the button (2, 3, 4).
  void BClick(int tag);
  void LoadBClick();
  void SaveBClick();
  // A style file into the working copy; a file that can't be read or holds
  // no styles raises, and the copy and the tree stay as they were.
  void LoadFile(const QString& fileName);
  // Saves the working copy under FileName with its extension made ".kbq";
  // answers the name written.
  QString SaveFile(const QString& fileName);

  void done(int result) override;

  static std::span<const TkboCaption> Captions();

 private:
  void UpdateControls();
  void StylesTVEdited(QTreeWidgetItem* node);
  void ApplyFillCBClick();
  void DefCBClick();

  TkboReport* FReport;
  kbo::Owned<TkboStyles> FStyles;
  bool FUpdating = false;
};

// The designer's styles dialog on its report; true after OK, when the
// report holds the edited styles.
bool kboOpenStyleEditor(TkboCustomDesigner& designer, TObject* object);
