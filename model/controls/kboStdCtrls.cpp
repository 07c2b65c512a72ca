/*
 * Puts one live Qt widget behind each of the standard controls and publishes their properties and
 * events by name. CreateWidget supplies the widget; most getters and setters cast Widget() to that
 * type and pass the value through, so without a widget they read as empty, false or -1 and writes
 * to the widget are dropped. Memos, combo boxes and list boxes also own a string list whose
 * OnChange pushes its content into the widget. Item indexes are checked against that list, not
 * against the widget.
 */
#include "model/controls/kboStdCtrls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "model/controls/kboForms.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/ui/kboDialogs.h"

KBO_CLASS_INFO(TEdit, c) { c.prop("Text", &TEdit::Caption, &TEdit::SetCaption); }
KBO_CLASS_INFO(TMemo, c) {
  c.prop("Lines", &TMemo::Lines, &TMemo::SetLines);
  // Text and Lines are two views of the same editor content, so only Lines is left to be stored.
  c.prop("Text", &TMemo::Caption, &TMemo::SetCaption).stored(false);
}
KBO_CLASS_INFO(TButtonControl, c) {}
KBO_CLASS_INFO(TButton, c) { c.prop("ModalResult", &TButton::ModalResult, &TButton::SetModalResult).def(0); }
KBO_CLASS_INFO(TCheckBox, c) { c.prop("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked).def(false); }
KBO_CLASS_INFO(TRadioButton, c) {
  c.prop("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked).def(false);
}
KBO_CLASS_INFO(TCustomComboBox, c) {
  c.event("OnChange", &TCustomComboBox::OnChange);
  c.event("OnCloseUp", &TCustomComboBox::OnCloseUp);
  c.event("OnDropDown", &TCustomComboBox::OnDropDown);
}
KBO_CLASS_INFO(TComboBox, c) {
  // The default -1 is what ItemIndex reads when nothing is selected.
  c.prop("ItemIndex", &TComboBox::ItemIndex, &TComboBox::SetItemIndex).def(-1);
  c.prop("Items", &TComboBox::Items, &TComboBox::SetItems);
  c.prop("Text", &TComboBox::Caption, &TComboBox::SetCaption);
}
KBO_CLASS_INFO(TCustomListBox, c) {}
KBO_CLASS_INFO(TListBox, c) {
  c.prop("ItemIndex", &TListBox::ItemIndex, &TListBox::SetItemIndex).def(-1);
  c.prop("Items", &TListBox::Items, &TListBox::SetItems);
  c.prop("MultiSelect", &TListBox::MultiSelect, &TListBox::SetMultiSelect).def(false);
}

namespace {

// Raises for an item index outside 0 .. Count - 1.
void CheckItemIndex(int index, int count) {
  // With a count of 0 even index 0 raises. Callers for which -1 means no selection must let it
  // past before calling.
  if (index < 0 || index >= count)
    throw EControlIndexError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

// An item list whose changes reach the widget's items.
kbo::Owned<TStringList> ItemList(std::function<void(const TStrings&)> refill) {
  auto list = kbo::MakeOwned<TStringList>();
  // The callback hands over the whole list, not the single change, so refill has to rebuild the
  // widget's items from nothing.
  list->OnChange = [refill = std::move(refill)](TObject* sender) { refill(*kbo::As<TStrings>(sender)); };
  return list;
}

// Takes the strings only; objects attached to the lines don't reach the widget.
QStringList Texts(const TStrings& strings) {
  QStringList texts;
  for (int i = 0; i < strings.Count(); ++i) texts << strings.Get(i);
  return texts;
}

}  // namespace

// ---- TEdit, TMemo ----

QWidget* TEdit::CreateWidget() { return new QLineEdit; }
QString TEdit::Caption() const { return Widget() ? static_cast<QLineEdit*>(Widget())->text() : QString(); }
void TEdit::SetCaption(const QString& value) {
  if (Widget()) static_cast<QLineEdit*>(Widget())->setText(value);
}

TMemo::TMemo(TComponent* owner) : TWinControl(owner), FLines(kbo::MakeOwned<TStringList>()) {
  // This direction runs from list to editor; Lines() covers the opposite one.
  FLines->OnChange = [this](TObject*) {
    if (auto* edit = static_cast<QPlainTextEdit*>(Widget())) {
      // The lines "a" and "b" give "a\nb\n", which reaches the editor as "a\nb".
      const QString text = FLines->Text();
      // The list's text ends every line; the editor's doesn't end the last.
      edit->setPlainText(text.endsWith(u'\n') ? text.chopped(1) : text);
    }
  };
}

QWidget* TMemo::CreateWidget() { return new QPlainTextEdit; }

TStrings* TMemo::Lines() const {
  // The user may have typed since: the lines are read from the editor.
  const QString text = Caption();
  // Puts back the line end that the OnChange handler cuts off, so that unchanged content compares
  // equal: "a\nb" in the editor matches "a\nb\n" in the list. An empty editor gets none, as an
  // empty list has no line to end.
  if (FLines->Text() != text + (text.isEmpty() ? QString() : QStringLiteral("\n"))) {
    // The handler is taken off during SetText. Otherwise the text just read would be written back
    // with setPlainText, which resets the undo history and the cursor while the user is editing.
    auto update = FLines->OnChange;
    FLines->OnChange = nullptr;
    FLines->SetText(text);
    FLines->OnChange = update;
  }
  return FLines.get();
}

void TMemo::SetLines(TStrings* value) { FLines->Assign(value); }
QString TMemo::Caption() const {
  return Widget() ? static_cast<QPlainTextEdit*>(Widget())->toPlainText() : QString();
}
// Changes the editor alone; FLines catches up the next time Lines() is called.
void TMemo::SetCaption(const QString& value) {
  if (Widget()) static_cast<QPlainTextEdit*>(Widget())->setPlainText(value);
}

// ---- Buttons ----

QAbstractButton* TButtonControl::Button() const { return static_cast<QAbstractButton*>(Widget()); }
QString TButtonControl::Caption() const { return Button() ? Button()->text() : QString(); }
void TButtonControl::SetCaption(const QString& value) {
  if (Button()) Button()->setText(value);
}
bool TButtonControl::Checked() const { return Button() && Button()->isChecked(); }
// Qt ignores setChecked on a button that isn't checkable, which is how a QPushButton starts out,
// so this takes effect on check and radio boxes.
void TButtonControl::SetChecked(bool value) {
  if (Button()) Button()->setChecked(value);
}

QWidget* TButton::CreateWidget() { return new QPushButton; }
QWidget* TCheckBox::CreateWidget() { return new QCheckBox; }
QWidget* TRadioButton::CreateWidget() { return new QRadioButton; }

void TButton::Click() {
  // The form the button sits on, however deep.
  TControl* form = Parent();
  while (form && !kbo::As<TCustomForm>(form)) form = form->Parent();
  // The result is set before the inherited click, so code run by that click already finds it on
  // the form. The loop stops only at a TCustomForm or at null, which is what makes the cast valid.
  if (form && FModalResult != mrNone) static_cast<TCustomForm*>(form)->SetModalResult(FModalResult);
  TButtonControl::Click();
}

// ---- TCustomComboBox ----

TCustomComboBox::TCustomComboBox(TComponent* owner)
    : TWinControl(owner), FItems(ItemList([this](const TStrings& items) {
        // Box() is null while the control has no widget; the items are then held by FItems alone.
        if (QComboBox* box = Box()) {
          box->clear();
          box->addItems(Texts(items));
        }
      })) {}

QWidget* TCustomComboBox::CreateWidget() {
  auto* box = new QComboBox;
  // Being editable, the box accepts text that is not among the items, and setCurrentText in
  // SetCaption can show any text. In a box that isn't editable it would only select a matching
  // item.
  box->setEditable(true);
  return box;
}

QComboBox* TCustomComboBox::Box() const { return static_cast<QComboBox*>(Widget()); }
TStrings* TCustomComboBox::Items() const { return FItems.get(); }
void TCustomComboBox::SetItems(TStrings* value) { FItems->Assign(value); }
int TCustomComboBox::ItemIndex() const { return Box() ? Box()->currentIndex() : -1; }

void TCustomComboBox::SetItemIndex(int value) {
  // With three items -1, 0, 1 and 2 pass and 3 raises. The check comes before the widget test, so
  // a bad index raises even without a widget.
  if (value != -1) CheckItemIndex(value, FItems->Count());
  if (Box()) Box()->setCurrentIndex(value);
}

bool TCustomComboBox::DroppedDown() const { return Box() && Box()->view()->isVisible(); }

void TCustomComboBox::SetDroppedDown(bool value) {
  // Asking for the state the popup is already in does nothing, so neither event runs twice for it.
  if (!Box() || value == DroppedDown()) return;
  if (value) {
    // Runs before the popup opens, so a handler can still fill the items that will be shown.
    if (OnDropDown) OnDropDown(this);
    Box()->showPopup();
  } else {
    // Hidden first, so that a handler of OnCloseUp finds the popup already closed.
    Box()->hidePopup();
    if (OnCloseUp) OnCloseUp(this);
  }
}

QString TCustomComboBox::Caption() const { return Box() ? Box()->currentText() : QString(); }
void TCustomComboBox::SetCaption(const QString& value) {
  if (Box()) Box()->setCurrentText(value);
}

// ---- TCustomListBox ----

TCustomListBox::TCustomListBox(TComponent* owner)
    : TWinControl(owner), FItems(ItemList([this](const TStrings& items) {
        if (QListWidget* list = List()) {
          list->clear();
          // Rows are added in list order, so row n of the widget shows string n of FItems;
          // Selected and SetSelected rely on this.
          list->addItems(Texts(items));
        }
      })) {}

QWidget* TCustomListBox::CreateWidget() { return new QListWidget; }
QListWidget* TCustomListBox::List() const { return static_cast<QListWidget*>(Widget()); }
TStrings* TCustomListBox::Items() const { return FItems.get(); }
void TCustomListBox::SetItems(TStrings* value) { FItems->Assign(value); }
int TCustomListBox::ItemIndex() const { return List() ? List()->currentRow() : -1; }

void TCustomListBox::SetItemIndex(int value) {
  if (value != -1) CheckItemIndex(value, FItems->Count());
  if (List()) List()->setCurrentRow(value);
}

bool TCustomListBox::MultiSelect() const {
  // The mode is kept in the widget only, with no field to hold it.
  return List() && List()->selectionMode() == QAbstractItemView::MultiSelection;
}

void TCustomListBox::SetMultiSelect(bool value) {
  if (List())
    List()->setSelectionMode(value ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
}

int TCustomListBox::SelCount() const { return List() ? int(List()->selectedItems().size()) : 0; }

bool TCustomListBox::Selected(int index) const {
  // QListWidget::item answers null for a row that doesn't exist, so the index must be checked
  // before the result is used.
  CheckItemIndex(index, FItems->Count());
  return List() && List()->item(index)->isSelected();
}

void TCustomListBox::SetSelected(int index, bool value) {
  CheckItemIndex(index, FItems->Count());
  if (List()) List()->item(index)->setSelected(value);
}
