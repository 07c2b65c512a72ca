// The check box object: a box that shows a Boolean, set from a data field or
// an expression at print time, with a mark for each state.
#pragma once

#include "model/objects/kboView.h"

KBO_ENUM(TkboCheckStyle, csCross, csCheck, csLineCross, csPlus)
KBO_ENUM(TkboUncheckStyle, usEmpty, usCross, usLineCross, usMinus)

class TkboCheckBoxView : public TkboView {
  KBO_CLASS(TkboCheckBoxView, TkboView)
 public:
  // Half a centimetre square.
  explicit TkboCheckBoxView(TComponent* owner);

  bool Checked() const { return FChecked; }
  void SetChecked(bool value) { FChecked = value; }
  TkboCheckStyle CheckStyle() const { return FCheckStyle; }
  void SetCheckStyle(TkboCheckStyle value) { FCheckStyle = value; }
  TkboUncheckStyle UncheckStyle() const { return FUncheckStyle; }
  void SetUncheckStyle(TkboUncheckStyle value) { FUncheckStyle = value; }
  TColor CheckColor() const { return FCheckColor; }
  void SetCheckColor(TColor value) { FCheckColor = value; }
  // Its value, as a Boolean, sets Checked at print time when no field is bound.
  const QString& Expression() const { return FExpression; }
  void SetExpression(const QString& value) { FExpression = value; }

  // Background, the mark of the state, frame.
  void Draw(TCanvas* canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;
  // The mark of the current state in R (device pixels).
  void DrawCheck(const TRect& r);
  // Checked from the bound field (Null counts as false), else from Expression.
  void GetData() override;
  QString GetDescription() const override;

 private:
  enum class Mark { None, Cross, Check, LineCross, Plus, Minus };
  Mark CurrentMark() const;
  // The cross or check mark as a filled figure, as high as R, centred in it
  // and cut to it.
  void DrawMarkFigure(const TRect& r, bool check);

  bool FChecked = true;
  TkboCheckStyle FCheckStyle = csCross;
  TkboUncheckStyle FUncheckStyle = usEmpty;
  TColor FCheckColor = clBlack;
  QString FExpression;
};

namespace kbo {
// Registers the check box view in the object registry; Done takes it out.
void InitChBox();
void DoneChBox();
}  // namespace kbo
