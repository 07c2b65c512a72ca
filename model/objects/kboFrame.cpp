/*
 * Publishes a border and its four side lines as properties, hands the frame's colour, style and
 * width down to the lines, and writes what differs from a reference frame as text. Each line
 * points back to its frame and measures its own values against it, so a change to the frame also
 * changes which line values count as departures. Whatever sets both has to set the frame first and
 * the lines second.
 */
#include "model/objects/kboFrame.h"

#include "model/kernel/kboComponent.h"
#include "model/kernel/kboDiffText.h"
#include "platform/kernel/kboClassBuilder.h"

// ---------------------------------------------------------------------------
// TkboFrameLine

KBO_CLASS_INFO(TkboFrameLine, c) {
  c.prop("Color", &TkboFrameLine::FColor, &TkboFrameLine::FColor)
      .stored(&TkboFrameLine::IsColorStored)
      .type("TColor");
  c.prop("Style", &TkboFrameLine::FStyle, &TkboFrameLine::FStyle).stored(&TkboFrameLine::IsStyleStored);
  c.prop("Width", &TkboFrameLine::FWidth, &TkboFrameLine::FWidth).stored(&TkboFrameLine::IsWidthStored);
}

// The measure is the line's own frame, not a fixed default: in a red frame a black line's colour
// is stored and a red one's is not.
bool TkboFrameLine::IsColorStored() const { return FColor != FFrame->Color(); }
bool TkboFrameLine::IsStyleStored() const { return FStyle != FFrame->Style(); }
bool TkboFrameLine::IsWidthStored() const { return FWidth != FFrame->Width(); }

void TkboFrameLine::Assign(TPersistent* source) { AssignPublished(source); }

QByteArray TkboFrameLine::Diff(TkboFrameLine* reference, const QByteArray& prefix, bool colorChanged,
                               bool styleChanged, bool widthChanged) const {
  // A value the frame wrote is compared with the frame's: reading the
  // frame's value sets every line, and the line's own value must follow it.
  kbo::TkboDiffText diff(*this, reference, prefix);
  // Picks the reference for each value separately. Say the reference frame and its lines are
  // black, this frame is red and its left line black: against the reference line nothing would
  // differ, and loading the frame's red would leave the line red. Against the frame, the line's
  // black is written and restored.
  auto against = [&](bool frameWrote) -> const TObject* {
    return frameWrote ? static_cast<const TObject*>(FFrame) : reference;
  };
  diff.AddAgainst("Color", against(colorChanged));
  diff.AddAgainst("Style", against(styleChanged));
  diff.AddAgainst("Width", against(widthChanged));
  return diff.Text();
}

// ---------------------------------------------------------------------------
// TkboFrame

// Color, Style and Width come before the lines: reading them sets all four
// lines, so the lines' own values must be read after them.
KBO_CLASS_INFO(TkboFrame, c) {
  // Written through the setter, not the field as DropShadow is, so that setting the property
  // reaches the four lines too.
  c.prop("Color", &TkboFrame::FColor, &TkboFrame::SetColor).def(clBlack).type("TColor");
  c.prop("DropShadow", &TkboFrame::FDropShadow, &TkboFrame::FDropShadow).def(false);
  c.prop("ShadowColor", &TkboFrame::FShadowColor, &TkboFrame::FShadowColor).def(clBlack).type("TColor");
  c.prop("ShadowWidth", &TkboFrame::FShadowWidth, &TkboFrame::FShadowWidth)
      .stored(&TkboFrame::IsShadowWidthStored);
  c.prop("Style", &TkboFrame::FStyle, &TkboFrame::SetStyle).def(fsSolid);
  c.prop("Typ", &TkboFrame::FTyp, &TkboFrame::FTyp).def(TkboFrameTypes());
  c.prop("Width", &TkboFrame::FWidth, &TkboFrame::SetWidth).stored(&TkboFrame::IsWidthStored);
  c.prop("LeftLine", &TkboFrame::LeftLine, &TkboFrame::SetLeftLine);
  c.prop("TopLine", &TkboFrame::TopLine, &TkboFrame::SetTopLine);
  c.prop("RightLine", &TkboFrame::RightLine, &TkboFrame::SetRightLine);
  c.prop("BottomLine", &TkboFrame::BottomLine, &TkboFrame::SetBottomLine);
}

// The lines are declared ahead of the frame's colour, style and width, so these are not yet set
// while the lines are built: a line's constructor may keep the pointer but must not read through
// it. Line and frame start out equal because both declare black, solid and 1.
TkboFrame::TkboFrame()
    : FLeftLine(kbo::MakeOwned<TkboFrameLine>(this)),
      FTopLine(kbo::MakeOwned<TkboFrameLine>(this)),
      FRightLine(kbo::MakeOwned<TkboFrameLine>(this)),
      FBottomLine(kbo::MakeOwned<TkboFrameLine>(this)) {}

TkboFrame::~TkboFrame() = default;

// A line's own colour is lost here, even when the value equals the frame's present one.
void TkboFrame::SetColor(TColor value) {
  FColor = value;
  for (TkboFrameLine* line : {LeftLine(), TopLine(), RightLine(), BottomLine()}) line->SetColor(value);
}

void TkboFrame::SetStyle(TkboFrameStyle value) {
  FStyle = value;
  for (TkboFrameLine* line : {LeftLine(), TopLine(), RightLine(), BottomLine()}) line->SetStyle(value);
}

void TkboFrame::SetWidth(double value) {
  FWidth = value;
  for (TkboFrameLine* line : {LeftLine(), TopLine(), RightLine(), BottomLine()}) line->SetWidth(value);
}

// Color, Style and Width come first in the descriptor, so the lines copied
// after them keep their own values.
void TkboFrame::Assign(TPersistent* source) { AssignPublished(source); }

QByteArray TkboFrame::Diff(TkboFrame* reference) const {
  // Built once, on the first call without or with a reference, and shared by later calls; it must
  // stay unchanged.
  static const TkboFrame defaults;
  const TkboFrame* ref = reference ? reference : &defaults;
  kbo::TkboDiffText diff(*this, ref, "Frame");
  diff.AddPublished();
  // Asked only after AddPublished, which decides what is written; the three answers choose each
  // line's reference below.
  const bool color = diff.Wrote("Color"), style = diff.Wrote("Style"), width = diff.Wrote("Width");
  QByteArray out = diff.Text();
  out += FLeftLine->Diff(ref->LeftLine(), QByteArrayLiteral("Frame.LeftLine"), color, style, width);
  out += FTopLine->Diff(ref->TopLine(), QByteArrayLiteral("Frame.TopLine"), color, style, width);
  out += FRightLine->Diff(ref->RightLine(), QByteArrayLiteral("Frame.RightLine"), color, style, width);
  out += FBottomLine->Diff(ref->BottomLine(), QByteArrayLiteral("Frame.BottomLine"), color, style, width);
  return out;
}
