/*
 * Gives non-visual report objects a fixed-size icon for the designer and keeps their position in
 * the report's stream. The size is set after construction and again at each drawing, while the
 * position goes through DefineProperties as two extra integers. A separate helper packs a shift
 * state into one byte for scripts.
 */
#include "model/data/kboDialogComponent.h"

#include "model/bases/kboRegistries.h"
#include "model/util/kboRes.h"
#include "platform/graphics/kboCanvas.h"
#include "platform/graphics/kboPicture.h"
#include "platform/io/kboReader.h"
#include "platform/io/kboWriter.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/values/kboMath.h"

KBO_CLASS_INFO(TkboDialogComponent, c) {}

namespace {
constexpr int IconSize = 28;
}

TkboDialogComponent::TkboDialogComponent(TComponent* owner) : TkboReportComponent(owner) {
  // Removes this one flag and keeps the rest of the inherited style.
  SetComponentStyle(ComponentStyle() - TkboComponentStyle{csPreviewVisible});
}

void TkboDialogComponent::AfterConstruction() {
  TkboReportComponent::AfterConstruction();
  // Through the setters, as descendants may react to the size.
  SetWidth(IconSize);
  SetHeight(IconSize);
}

void TkboDialogComponent::DefineProperties(TFiler& filer) {
  TkboReportComponent::DefineProperties(filer);
  // Written only within a report; read whenever present.
  const bool inReport = Report() != nullptr;
  // Positions are stored as whole numbers: a Left of 10.6 is written as 11 and comes back as 11.
  filer.DefineProperty(
      QStringLiteral("pLeft"), [this](TReader& r) { SetLeft(r.ReadInteger()); },
      [this](TWriter& w) { w.WriteInteger(Round(Left())); }, inReport);
  filer.DefineProperty(
      QStringLiteral("pTop"), [this](TReader& r) { SetTop(r.ReadInteger()); },
      [this](TWriter& w) { w.WriteInteger(Round(Top())); }, inReport);
}

void TkboDialogComponent::Draw(TCanvas* canvas, double, double, double, double) {
  // Undoes any resizing since the last drawing.
  SetWidth(IconSize);
  SetHeight(IconSize);
  TRect r(int(Round(Left())), int(Round(Top())), int(Round(Left() + IconSize)), int(Round(Top() + IconSize)));
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(clBtnFace);
  canvas->FillRect(r);
  // The edge gets its own copy, as r is still needed to place the image and the name.
  TRect edge = r;
  canvas->DrawEdge(edge, EDGE_RAISED, BF_RECT);

  // A class without a registered item or image still gets its square and name.
  if (const TkboObjectItem* item = kboObjects().ItemOfClass(ClassType())) {
    const QImage image = kboResources().ObjectButtonImages().Image(item->ImageIndex);
    if (!image.isNull()) {
      TBitmap bitmap;
      bitmap.SetImage(image);
      // An inset of 6 on both sides leaves 28 - 12 = 16 pixels for the image.
      canvas->Draw(r.Left + 6, r.Top + 6, &bitmap);
    }
  }

  canvas->Font()->SetName(QStringLiteral("Tahoma"));
  canvas->Font()->SetSize(8);
  canvas->Font()->SetColor(clBlack);
  canvas->Font()->SetStyle({});
  canvas->Brush()->SetColor(clWindow);
  // Measured only after the font is set, as the width depends on it.
  const int textWidth = canvas->TextWidth(Name());
  // A name 48 wide starts (48 - 28) / 2 = 10 left of the icon; one 20 wide starts 4 to the right
  // of its left edge.
  canvas->TextOut(r.Left - (textWidth - IconSize) / 2, r.Bottom + 4, Name());
}

// Shift with ctrl gives 1 + 4 = 5; flags above the lowest eight bits are dropped.
int kboShiftToByte(TShiftState shift) { return int(shift.Bits() & 0xFF); }
