// The editors that open a dialog: a text object's text, frames, fills,
// pictures and bitmaps, string lists and display formats. Each dialog works
// on a copy; only OK changes the objects, and Edit answers whether it did.
// A frame or display format chosen for several objects goes to each of them
// that may be modified; a fill goes to every one.
#pragma once

#include "model/propedit/kboPropertyEditors.h"

// The "Memo" of text objects, in the memo editor.
class TkboMemoProperty : public TkboClassProperty {
  KBO_CLASS(TkboMemoProperty, TkboClassProperty)
 public:
  TkboPropertyAttributes GetAttributes() const override { return {paDialog, paReadOnly}; }
  bool Edit() override;
};

class TkboFrameProperty : public TkboClassProperty {
  KBO_CLASS(TkboFrameProperty, TkboClassProperty)
 public:
  TkboPropertyAttributes GetAttributes() const override { return {paDialog, paMultiSelect, paReadOnly}; }
  bool Edit() override;
};

// Shapes are offered only the simple fills.
class TkboFillProperty : public TkboClassProperty {
  KBO_CLASS(TkboFillProperty, TkboClassProperty)
 public:
  TkboPropertyAttributes GetAttributes() const override { return {paDialog, paMultiSelect, paReadOnly}; }
  bool Edit() override;
};

// "(Not assigned)" while the picture is empty, else "(Picture)".
class TkboPictureProperty : public TkboClassProperty {
  KBO_CLASS(TkboPictureProperty, TkboClassProperty)
 public:
  TkboPropertyAttributes GetAttributes() const override { return {paDialog, paReadOnly}; }
  QString GetValue() const override;
  bool Edit() override;
};

class TkboBitmapProperty : public TkboClassProperty {
  KBO_CLASS(TkboBitmapProperty, TkboClassProperty)
 public:
  TkboPropertyAttributes GetAttributes() const override { return {paDialog, paReadOnly}; }
  QString GetValue() const override;
  bool Edit() override;
};

// String lists, in the lines editor.
class TkboStringsProperty : public TkboClassProperty {
  KBO_CLASS(TkboStringsProperty, TkboClassProperty)
 public:
  TkboPropertyAttributes GetAttributes() const override { return {paDialog, paReadOnly}; }
  bool Edit() override;
};

// The "DisplayFormat" of text objects, in the display-format editor. The
// property holds the format object, so the row shows its class.
class TkboDisplayFormatProperty : public TkboClassProperty {
  KBO_CLASS(TkboDisplayFormatProperty, TkboClassProperty)
 public:
  TkboPropertyAttributes GetAttributes() const override { return {paDialog, paMultiSelect, paReadOnly}; }
  bool Edit() override;
};
