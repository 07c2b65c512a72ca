// The owner-drawn value lists of Booleans (a check box), brush styles (a
// filled sample) and frame styles (a sample line). Their lists keep the
// declaration order, so that an entry's index is the value it draws.
#pragma once

#include "model/propedit/kboPropertyEditors.h"

class TkboBooleanProperty : public TkboEnumProperty {
  KBO_CLASS(TkboBooleanProperty, TkboEnumProperty)
 public:
  TkboPropertyAttributes GetAttributes() const override { return {paValueList, paMultiSelect, paOwnerDraw}; }
  void DrawListItem(TCanvas& canvas, int index, const TRect& rect) override;
  void DrawValue(TCanvas& canvas, const TRect& rect) override;
};

class TkboBrushProperty : public TkboEnumProperty {
  KBO_CLASS(TkboBrushProperty, TkboEnumProperty)
 public:
  TkboPropertyAttributes GetAttributes() const override { return {paValueList, paMultiSelect, paOwnerDraw}; }
  void DrawListItem(TCanvas& canvas, int index, const TRect& rect) override;
  void DrawValue(TCanvas& canvas, const TRect& rect) override;
};

class TkboFrameStyleProperty : public TkboEnumProperty {
  KBO_CLASS(TkboFrameStyleProperty, TkboEnumProperty)
 public:
  TkboPropertyAttributes GetAttributes() const override { return {paValueList, paMultiSelect, paOwnerDraw}; }
  int GetExtraLBSize() const override { return 36; }
  void DrawListItem(TCanvas& canvas, int index, const TRect& rect) override;
  void DrawValue(TCanvas& canvas, const TRect& rect) override;
};
