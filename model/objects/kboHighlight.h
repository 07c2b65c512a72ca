// Conditional highlights of memos: a look (font, fill, frame, visibility)
// that a memo takes when the highlight's condition holds at print time.
#pragma once

#include <QString>
#include <memory>

#include "model/objects/kboFill.h"
#include "model/objects/kboFrame.h"
#include "platform/graphics/kboFont.h"
#include "platform/kernel/kboCollections.h"

class TkboHighlight : public TCollectionItem {
  KBO_CLASS(TkboHighlight, TCollectionItem)
 public:
  TkboHighlight();
  ~TkboHighlight() override;

  // Applied when a prepared page is drawn; never stored or copied.
  bool Active() const { return FActive; }
  void SetActive(bool value) { FActive = value; }
  bool ApplyFont() const { return FApplyFont; }
  void SetApplyFont(bool value) { FApplyFont = value; }
  bool ApplyFill() const { return FApplyFill; }
  void SetApplyFill(bool value) { FApplyFill = value; }
  bool ApplyFrame() const { return FApplyFrame; }
  void SetApplyFrame(bool value) { FApplyFrame = value; }
  const QString& Condition() const { return FCondition; }
  void SetCondition(const QString& value) { FCondition = value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool value) { FVisible = value; }

  // The owned font, fill and frame; the setters copy the given state.
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* value);
  TkboFrame* Frame() const { return FFrame.get(); }
  void SetFrame(TkboFrame* value);
  TkboCustomFill* Fill() const { return FFill.get(); }
  // Makes the fill Value's kind, then copies Value.
  void SetFill(TkboCustomFill* value);
  TkboFillType GetFillType() const { return kboGetFillType(FFill.get()); }
  // Another kind replaces the fill with a new one of its defaults.
  void SetFillType(TkboFillType value);
  // The brush fill's background colour; clNone for other fills, which
  // ignore writes.
  TColor GetColor() const;
  void SetColor(TColor value);

  // Copies everything but Active.
  void Assign(TPersistent* source) override;

 private:
  bool FActive = false;
  bool FApplyFont = true;
  bool FApplyFill = true;
  bool FApplyFrame = false;
  QString FCondition;
  bool FVisible = true;
  kbo::Owned<TFont> FFont;
  kbo::Owned<TkboCustomFill> FFill;
  kbo::Owned<TkboFrame> FFrame;
};

class TkboHighlightCollection : public TCollection {
  KBO_CLASS(TkboHighlightCollection, TCollection)
 public:
  TkboHighlightCollection() : TCollection(TkboHighlight::StaticClassInfo()) {}
  TkboHighlight* Items(int index) const { return static_cast<TkboHighlight*>(TCollection::Items(index)); }
};
