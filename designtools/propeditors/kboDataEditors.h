// The editors that pick from the report's data: a data set by its alias, a
// field of the object's data set, a style by its name. Choosing a data set
// or a field for a text object that then has both gives it the field's
// expression as its text.
#pragma once

#include "model/propedit/kboPropertyEditors.h"

class TkboDataSetProperty : public TkboPropertyEditor {
  KBO_CLASS(TkboDataSetProperty, TkboPropertyEditor)
 public:
  TkboPropertyAttributes GetAttributes() const override { return {paValueList, paMultiSelect}; }
  // "(Not assigned)" without a data set.
  QString GetValue() const override;
  // A data set is never offered as its own master.
  void GetValues() override;
  // Empty text clears the data set; an alias the report lacks raises.
  void SetValue(const QString& value) override;
};

class TkboDataFieldProperty : public TkboPropertyEditor {
  KBO_CLASS(TkboDataFieldProperty, TkboPropertyEditor)
 public:
  TkboPropertyAttributes GetAttributes() const override { return {paValueList, paMultiSelect}; }
  QString GetValue() const override { return GetStrValue(); }
  void GetValues() override;
  void SetValue(const QString& value) override;
};

class TkboStyleProperty : public TkboStringProperty {
  KBO_CLASS(TkboStyleProperty, TkboStringProperty)
 public:
  TkboPropertyAttributes GetAttributes() const override { return {paValueList, paMultiSelect}; }
  void GetValues() override;
};
