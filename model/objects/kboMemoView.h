// The text object.
#pragma once

#include <memory>

#include "model/objects/kboView.h"
#include "platform/kernel/kboStringList.h"

class TkboStyleItem;

class TkboCustomMemoView : public TkboView {
  KBO_CLASS(TkboCustomMemoView, TkboView)
 public:
  explicit TkboCustomMemoView(TComponent* owner);
  // The width follows the text; difference texts never carry it.
  bool AutoWidth() const { return FAutoWidth; }
  void SetAutoWidth(bool value) { FAutoWidth = value; }
  bool DiffOmitsWidth() const override { return FAutoWidth; }
  // The text: "Text" in templates, "u" and "x" in prepared pages.
  bool ReadAttribute(const QString& name, const QByteArray& value) override;
  void WriteAttributes(QByteArray& out, const QByteArray& prefix, TkboComponent* ancestor) override;
  // The text lines.
  TWideStrings* Memo() const { return FMemo.get(); }
  void SetMemo(TWideStrings* value) { FMemo->Assign(value); }
  // The name of a style of the report's styles.
  const QString& Style() const { return FStyle; }
  // Stores the name and applies the report's style of that name, if any.
  void SetStyle(const QString& value);
  // Takes the parts of the style that it says to apply; null does nothing.
  void ApplyStyle(TkboStyleItem* style);

 private:
  kbo::Owned<TWideStrings> FMemo = kbo::MakeOwned<TWideStrings>();
  bool FAutoWidth = false;
  QString FStyle;
};
