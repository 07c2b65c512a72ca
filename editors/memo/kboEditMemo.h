// The memo editor: a text object's text, with buttons that insert an
// expression or an aggregate, and pages for its display formats and its
// highlights. Nothing reaches the object before OK; the opener then writes
// the text, and the pages their formats and highlights.
//
// The text is Unicode throughout, so one plain-text control serves every
// character set.
#pragma once

#include <QDialog>
#include <span>

#include "designer/dialogs/kboDialogBase.h"
#include "ui_kboEditMemo.h"

class TObject;
class TkboCustomDesigner;
class TkboCustomMemoView;
class TkboFormatEditorPanel;
class TkboHighlightEditorPanel;

class TkboMemoEditorForm : public QDialog, public Ui::kboEditMemo {
 public:
  // Designer answers the expression button, lists the data for the
  // aggregate button and chooses the text's font.
  explicit TkboMemoEditorForm(TkboCustomDesigner* designer, QWidget* parent = nullptr);
  ~TkboMemoEditorForm() override;

  TkboCustomMemoView* Memo() const { return FMemo; }
  void SetMemo(TkboCustomMemoView* value) { FMemo = value; }
  // The edited text, filled by FormHide whatever the result.
  const QString& Text() const { return FText; }
  // The text the page showed first: a bound memo's binding, [Data set."Field"],
  // else its own text. Text equal to it means the user changed nothing.
  const QString& ShownText() const { return FShownText; }

  // Loads the text and the pages from Memo, and word wrap and the window's
  // place from the report's settings.
  void FormShow();
  // Saves word wrap and the place; with OK the pages apply their changes.
  void FormHide(int modalResult);

  void ExprBClick();
  void AggregateBClick();
  void WordWrapBClick();
  // The Format page lists the expressions of the text as it is now.
  void PageControl1Change();

  TkboFormatEditorPanel* FormatEditor() const { return FFormatEditor; }
  TkboHighlightEditorPanel* HighlightEditor() const { return FHighlightEditor; }

  static std::span<const TkboCaption> Captions();

 private:
  void ApplyFont();

  TkboCustomDesigner* FDesigner;
  TkboCustomMemoView* FMemo = nullptr;
  QString FText;
  QString FShownText;
  TkboFormatEditorPanel* FFormatEditor;
  TkboHighlightEditorPanel* FHighlightEditor;
};

// The designer's memo editor on a text object: on OK a changed text becomes
// the object's text and replaces a field binding; an unchanged one leaves
// both alone. Anything else opens nothing.
bool kboOpenMemoEditor(TkboCustomDesigner& designer, TObject* object);
