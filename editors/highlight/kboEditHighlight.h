// The highlight editor: the conditional highlights of a text object, each a
// condition with the frame, fill and font it applies and whether the object
// stays visible. The panel works on a copy; it stands in its own dialog or
// on a page of the memo editor, whose OK or Cancel it then follows.
#pragma once

#include <QDialog>
#include <span>

#include "designer/dialogs/kboDialogBase.h"
#include "model/objects/kboHighlight.h"
#include "ui_kboEditHighlight.h"

class QPushButton;
class TObject;
class TkboCustomDesigner;
class TkboCustomMemoView;

class TkboHighlightEditorPanel : public QWidget, public Ui::kboEditHighlight {
 public:
  // Designer answers the conditions added and edited; without one, nothing
  // is asked and nothing added.
  explicit TkboHighlightEditorPanel(TkboCustomDesigner* designer, QWidget* parent = nullptr);
  ~TkboHighlightEditorPanel() override;

  // Takes a copy of the memo's highlights; a lone highlight without a
  // condition (the one every memo starts with) is left out.
  void Load(TkboCustomMemoView* memo);
  // With OK, the memo takes the copy, or one default highlight when the
  // list is empty; otherwise nothing changes.
  void Apply(int modalResult);

  TkboHighlightCollection* Highlights() const { return FHighlights.get(); }
  // The highlight of the selected line, or null.
  TkboHighlight* Current() const;

  void AddBClick();
  void EditBClick();
  void DeleteBClick();
  void UpBClick();
  void DownBClick();
  void FrameBClick();
  void FillBClick();
  void FontBClick();

  static std::span<const TkboCaption> Captions();

 private:
  void Select(int row);
  void Move(int by);
  void UpdateControls();
  // Each line shows its highlight's condition; they are kept in the same order.
  void FillList();

  TkboCustomDesigner* FDesigner;
  TkboCustomMemoView* FMemo = nullptr;
  kbo::Owned<TkboHighlightCollection> FHighlights;
  bool FUpdating = false;
};

class TkboHighlightEditorForm : public QDialog {
 public:
  TkboHighlightEditorForm(TkboCustomDesigner* designer, QWidget* parent = nullptr);

  TkboHighlightEditorPanel* Panel() const { return FPanel; }
  QPushButton* OKB() const { return FOKB; }
  QPushButton* CancelB() const { return FCancelB; }

 private:
  TkboHighlightEditorPanel* FPanel;
  QPushButton* FOKB = nullptr;
  QPushButton* FCancelB = nullptr;
};

// Edits Memo's highlights in the dialog; true after OK.
bool kboEditHighlights(TkboCustomMemoView& memo, TkboCustomDesigner* designer, QWidget* parent = nullptr);
// The designer's highlight dialog on a text object; anything else opens nothing.
bool kboOpenHighlightEditor(TkboCustomDesigner& designer, TObject* object);
