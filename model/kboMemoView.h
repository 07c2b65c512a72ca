// The text object.
#pragma once

#include <memory>

#include "model/kboView.h"
#include "platform/kboStringList.h"

class TkboCustomMemoView : public TkboView {
  KBO_CLASS(TkboCustomMemoView, TkboView)
 public:
  explicit TkboCustomMemoView(TComponent* owner);
  // The width follows the text; difference texts never carry it.
  bool AutoWidth() const { return FAutoWidth; }
  void SetAutoWidth(bool value) { FAutoWidth = value; }
  // The text lines.
  TStrings* Memo() const { return FMemo.get(); }
  void SetMemo(TStrings* value) { FMemo->Assign(value); }

 private:
  std::unique_ptr<TStringList> FMemo = std::make_unique<TStringList>();
  bool FAutoWidth = false;
};
