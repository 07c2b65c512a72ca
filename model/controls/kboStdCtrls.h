// The standard controls: edits, memos, buttons, check and radio boxes,
// combo and list boxes. Item indexes out of range raise EListError-like
// errors instead of reaching Qt. Item lists are the controls' own string
// lists, copied into the widgets as they change.
#pragma once

#include "model/controls/kboControls.h"
#include "platform/kernel/kboStringList.h"

class QAbstractButton;
class QComboBox;
class QListWidget;

KBO_EXCEPTION(EControlIndexError, Exception);

class TEdit : public TWinControl {
  KBO_CLASS(TEdit, TWinControl)
 public:
  using TWinControl::TWinControl;
  QString Caption() const override;
  void SetCaption(const QString& value) override;

 protected:
  QWidget* CreateWidget() override;
};

// A memo's Lines are the widget's text, line by line.
class TMemo : public TWinControl {
  KBO_CLASS(TMemo, TWinControl)
 public:
  explicit TMemo(TComponent* owner);
  TStrings* Lines() const;
  void SetLines(TStrings* value);
  QString Caption() const override;
  void SetCaption(const QString& value) override;

 protected:
  QWidget* CreateWidget() override;

 private:
  kbo::Owned<TStringList> FLines;  // a copy of the text, refreshed when read
};

// Buttons and boxes with a caption; a click runs OnClick.
class TButtonControl : public TWinControl {
  KBO_CLASS(TButtonControl, TWinControl)
 public:
  using TWinControl::TWinControl;
  QString Caption() const override;
  void SetCaption(const QString& value) override;
  bool Checked() const;
  void SetChecked(bool value);

 protected:
  QAbstractButton* Button() const;
};

// A button closes its modal form with its ModalResult when that is not 0.
class TButton : public TButtonControl {
  KBO_CLASS(TButton, TButtonControl)
 public:
  using TButtonControl::TButtonControl;
  int ModalResult() const { return FModalResult; }
  void SetModalResult(int value) { FModalResult = value; }
  void Click() override;

 protected:
  QWidget* CreateWidget() override;

 private:
  int FModalResult = 0;
};

class TCheckBox : public TButtonControl {
  KBO_CLASS(TCheckBox, TButtonControl)
 public:
  using TButtonControl::TButtonControl;

 protected:
  QWidget* CreateWidget() override;
};

class TRadioButton : public TButtonControl {
  KBO_CLASS(TRadioButton, TButtonControl)
 public:
  using TButtonControl::TButtonControl;

 protected:
  QWidget* CreateWidget() override;
};

// Lists of items kept in the widget, copied in and out through Items.
class TCustomComboBox : public TWinControl {
  KBO_CLASS(TCustomComboBox, TWinControl)
 public:
  explicit TCustomComboBox(TComponent* owner);
  TStrings* Items() const;
  void SetItems(TStrings* value);
  int ItemIndex() const;
  // -1 selects nothing; other indexes outside the items raise.
  void SetItemIndex(int value);
  bool DroppedDown() const;
  void SetDroppedDown(bool value);
  QString Caption() const override;
  void SetCaption(const QString& value) override;

  TNotifyEvent OnChange, OnDropDown, OnCloseUp;

 protected:
  QWidget* CreateWidget() override;
  QComboBox* Box() const;

 private:
  kbo::Owned<TStringList> FItems;
};

class TComboBox : public TCustomComboBox {
  KBO_CLASS(TComboBox, TCustomComboBox)
 public:
  using TCustomComboBox::TCustomComboBox;
};

class TCustomListBox : public TWinControl {
  KBO_CLASS(TCustomListBox, TWinControl)
 public:
  explicit TCustomListBox(TComponent* owner);
  TStrings* Items() const;
  void SetItems(TStrings* value);
  int ItemIndex() const;
  void SetItemIndex(int value);
  bool MultiSelect() const;
  void SetMultiSelect(bool value);
  int SelCount() const;
  bool Selected(int index) const;
  void SetSelected(int index, bool value);

 protected:
  QWidget* CreateWidget() override;
  QListWidget* List() const;

 private:
  kbo::Owned<TStringList> FItems;
};

class TListBox : public TCustomListBox {
  KBO_CLASS(TListBox, TCustomListBox)
 public:
  using TCustomListBox::TCustomListBox;
};
