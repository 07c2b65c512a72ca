// The editors of the common property kinds, and of the types that hold
// colours, fonts, character sets, modal results, shortcuts, cursors, dates
// and times. Each turns the first object's value into its text, offers its
// value list and writes a typed text into every edited object; a text that
// is no value of the property raises ("Invalid property value" where no
// conversion of numbers, dates or times has its own message).
#pragma once

#include "model/propedit/kboPropertyEditor.h"

class TkboIntegerProperty : public TkboPropertyEditor {
  KBO_CLASS(TkboIntegerProperty, TkboPropertyEditor)
 public:
  QString GetValue() const override;
  void SetValue(const QString& value) override;
};

class TkboFloatProperty : public TkboPropertyEditor {
  KBO_CLASS(TkboFloatProperty, TkboPropertyEditor)
 public:
  QString GetValue() const override;
  void SetValue(const QString& value) override;
};

// One character: itself, or "#" and its code for blanks and control
// characters; codes run from 0 to 255.
class TkboCharProperty : public TkboPropertyEditor {
  KBO_CLASS(TkboCharProperty, TkboPropertyEditor)
 public:
  QString GetValue() const override;
  void SetValue(const QString& value) override;
};

class TkboStringProperty : public TkboPropertyEditor {
  KBO_CLASS(TkboStringProperty, TkboPropertyEditor)
 public:
  QString GetValue() const override { return GetStrValue(); }
  void SetValue(const QString& value) override { SetStrValue(value); }
};

// Enumerations and Booleans, by the names of their values.
class TkboEnumProperty : public TkboPropertyEditor {
  KBO_CLASS(TkboEnumProperty, TkboPropertyEditor)
 public:
  TkboPropertyAttributes GetAttributes() const override { return {paValueList, paSortList, paMultiSelect}; }
  QString GetValue() const override;
  void GetValues() override;
  void SetValue(const QString& value) override;
};

// A set, shown as "[a,c]"; its members are changed in nested rows.
class TkboSetProperty : public TkboPropertyEditor {
  KBO_CLASS(TkboSetProperty, TkboPropertyEditor)
 public:
  TkboPropertyAttributes GetAttributes() const override {
    return {paMultiSelect, paSubProperties, paReadOnly};
  }
  QString GetValue() const override;
};

// One member of a set: "True" when the set holds it.
class TkboSetElementProperty : public TkboPropertyEditor {
  KBO_CLASS(TkboSetElementProperty, TkboPropertyEditor)
 public:
  TkboPropertyAttributes GetAttributes() const override { return {paValueList, paSortList, paMultiSelect}; }
  QString GetName() const override;
  QString GetValue() const override;
  void GetValues() override;
  void SetValue(const QString& value) override;
  int Element = 0;  // the member's ordinal
};

// An object the property holds, shown as "(TypeName)"; its properties are
// nested rows.
class TkboClassProperty : public TkboPropertyEditor {
  KBO_CLASS(TkboClassProperty, TkboPropertyEditor)
 public:
  TkboPropertyAttributes GetAttributes() const override {
    return {paMultiSelect, paSubProperties, paReadOnly};
  }
  QString GetValue() const override;
};

// A reference to another report object, by its name. Only objects of the
// property's class other than the edited ones are taken.
class TkboComponentProperty : public TkboPropertyEditor {
  KBO_CLASS(TkboComponentProperty, TkboPropertyEditor)
 public:
  TkboPropertyAttributes GetAttributes() const override { return {paValueList, paSortList, paMultiSelect}; }
  QString GetValue() const override;
  void GetValues() override;
  void SetValue(const QString& value) override;
};

// A name is unique: the row leaves a multiple selection. An empty one is
// refused: scripts, the undo history and the report find objects by name.
class TkboNameProperty : public TkboStringProperty {
  KBO_CLASS(TkboNameProperty, TkboStringProperty)
 public:
  TkboPropertyAttributes GetAttributes() const override { return {}; }
  void SetValue(const QString& value) override;
};

// A colour by its name ("clRed") or as "$00BBGGRR", with a colour dialog and
// swatches.
class TkboColorProperty : public TkboIntegerProperty {
  KBO_CLASS(TkboColorProperty, TkboIntegerProperty)
 public:
  TkboPropertyAttributes GetAttributes() const override { return {paValueList, paMultiSelect, paOwnerDraw}; }
  bool Edit() override;
  QString GetValue() const override;
  void GetValues() override;
  void SetValue(const QString& value) override;
  void DrawListItem(TCanvas& canvas, int index, const TRect& rect) override;
  void DrawValue(TCanvas& canvas, const TRect& rect) override;
};

// A font, changed in its nested rows or in a font dialog.
class TkboFontProperty : public TkboClassProperty {
  KBO_CLASS(TkboFontProperty, TkboClassProperty)
 public:
  TkboPropertyAttributes GetAttributes() const override {
    return {paDialog, paMultiSelect, paSubProperties, paReadOnly};
  }
  bool Edit() override;
};

// A font's name, chosen among the screen's fonts.
class TkboFontNameProperty : public TkboStringProperty {
  KBO_CLASS(TkboFontNameProperty, TkboStringProperty)
 public:
  TkboPropertyAttributes GetAttributes() const override { return {paValueList, paSortList, paMultiSelect}; }
  void GetValues() override;
};

// A font's character set by its name ("ANSI_CHARSET") or number.
class TkboFontCharsetProperty : public TkboIntegerProperty {
  KBO_CLASS(TkboFontCharsetProperty, TkboIntegerProperty)
 public:
  TkboPropertyAttributes GetAttributes() const override { return {paValueList, paSortList, paMultiSelect}; }
  QString GetValue() const override;
  void GetValues() override;
  void SetValue(const QString& value) override;
};

// A dialog's result: "mrNone" to "mrYesToAll", other numbers as they are.
class TkboModalResultProperty : public TkboIntegerProperty {
  KBO_CLASS(TkboModalResultProperty, TkboIntegerProperty)
 public:
  TkboPropertyAttributes GetAttributes() const override { return {paValueList, paMultiSelect}; }
  QString GetValue() const override;
  void GetValues() override;
  void SetValue(const QString& value) override;
};

// A keyboard shortcut by its text ("Ctrl+A"); "(None)" for none.
class TkboShortCutProperty : public TkboPropertyEditor {
  KBO_CLASS(TkboShortCutProperty, TkboPropertyEditor)
 public:
  TkboPropertyAttributes GetAttributes() const override { return {paValueList, paMultiSelect}; }
  QString GetValue() const override;
  void GetValues() override;
  void SetValue(const QString& value) override;
};

// A mouse cursor by its name ("crHandPoint") or number.
class TkboCursorProperty : public TkboIntegerProperty {
  KBO_CLASS(TkboCursorProperty, TkboIntegerProperty)
 public:
  TkboPropertyAttributes GetAttributes() const override { return {paValueList, paSortList, paMultiSelect}; }
  QString GetValue() const override;
  void GetValues() override;
  void SetValue(const QString& value) override;
};

// Dates and times in the inspector's settings; 0 shows as an empty text.
class TkboDateTimeProperty : public TkboPropertyEditor {
  KBO_CLASS(TkboDateTimeProperty, TkboPropertyEditor)
 public:
  QString GetValue() const override;
  void SetValue(const QString& value) override;
};

class TkboDateProperty : public TkboPropertyEditor {
  KBO_CLASS(TkboDateProperty, TkboPropertyEditor)
 public:
  QString GetValue() const override;
  void SetValue(const QString& value) override;
};

class TkboTimeProperty : public TkboPropertyEditor {
  KBO_CLASS(TkboTimeProperty, TkboPropertyEditor)
 public:
  QString GetValue() const override;
  void SetValue(const QString& value) override;
};

// Registers the editors above for their types, classes and names.
void kboRegisterBaseEditors();
