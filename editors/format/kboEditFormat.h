// The display-format editor: the formats of a text object, one per bracketed
// expression of its text in the order they occur, or a single one when the
// text has none. The panel works on a copy; it stands in its own dialog or
// on a page of the memo editor, whose OK or Cancel it then follows.
#pragma once

#include <QDialog>
#include <span>

#include "designer/dialogs/kboDialogBase.h"
#include "model/objects/kboFormat.h"
#include "ui_kboEditFormat.h"

class QPushButton;
class TObject;
class TkboCustomDesigner;
class TkboCustomMemoView;

class TkboFormatEditorPanel : public QWidget, public Ui::kboEditFormat {
 public:
  explicit TkboFormatEditorPanel(QWidget* parent = nullptr);
  ~TkboFormatEditorPanel() override;

  // Stores the memo and a copy of its text.
  void SetMemo(TkboCustomMemoView* memo);
  // The text whose expressions are listed: the memo editor's current text.
  void SetMemoText(const QString& text) { FMemoText = text; }
  // Lists the expressions of the text, each with its format, and shows the
  // first. The first call copies the memo's formats; later ones keep what
  // was edited since, so a second visit of the memo editor's page loses nothing.
  void FormShow();
  // With OK, the shown format takes the controls and the memo a copy of
  // the formats; otherwise nothing changes.
  void Apply(int modalResult);

  TkboFormatCollection* Formats() const { return FFormats.get(); }
  // The format shown in the controls, or null before FormShow.
  TkboFormat* Current() const;

  void ComboBox1Change();
  void CategoryLBClick();
  void FormatLBClick();

  static std::span<const TkboCaption> Captions();

 private:
  void FillExpressions();
  void ShowFormat();
  void StoreFormat();

  TkboCustomMemoView* FMemo = nullptr;
  QString FMemoText;
  kbo::Owned<TkboFormatCollection> FFormats;
  int FCurrent = -1;
  bool FCopied = false;
  bool FUpdating = false;
};

class TkboFormatEditorForm : public QDialog {
 public:
  explicit TkboFormatEditorForm(QWidget* parent = nullptr);

  TkboFormatEditorPanel* Panel() const { return FPanel; }
  QPushButton* OkB() const { return FOkB; }
  QPushButton* CancelB() const { return FCancelB; }

 private:
  TkboFormatEditorPanel* FPanel;
  QPushButton* FOkB = nullptr;
  QPushButton* FCancelB = nullptr;
};

// Edits Memo's display formats in the dialog; true after OK.
bool kboEditDisplayFormat(TkboCustomMemoView& memo, QWidget* parent = nullptr);
// The designer's display-format dialog on a text object; anything else opens nothing.
bool kboOpenFormatEditor(TkboCustomDesigner& designer, TObject* object);
