/*
 * Supplies the metafile classes and the small environment functions that drawing code calls by
 * their Windows-style names. A TMetafileCanvas records into its TMetafile through the TlmfCanvas
 * it derives from, and adds a tiny image as its device. The enumeration helpers pass one
 * descriptor pointer along: PropTypeInfo finds it, then GetEnumValue and GetEnumName translate
 * with it. DrawButtonFace paints directly on the canvas it is given.
 */
#include "pages/vector/kboCompat.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QWidget>
#include <algorithm>
#include <cstring>

#include "platform/graphics/kboUnits.h"
#include "platform/kernel/kboClassBuilder.h"

// ---------------------------------------------------------------------------
// Classes

KBO_CLASS_INFO(TMetafile, c) { c.prop("Enhanced", &TMetafile::Enhanced, &TMetafile::SetEnhanced).def(true); }

KBO_CLASS_INFO(TMetafileCanvas, c) {}

TMetafileCanvas::TMetafileCanvas(TMetafile* metafile, intptr_t)
    : TlmfCanvas(metafile), FMemoryDC(new QImage(1, 1, QImage::Format_RGB32)) {
  SetTextOnly(false);
  FMemoryDC->fill(Qt::white);
  FMemoryDC->setDotsPerMeterX(kboScreenDotsPerMetre);
  FMemoryDC->setDotsPerMeterY(kboScreenDotsPerMetre);
  SetDevice(FMemoryDC);
  Brush()->SetStyle(bsSolid);
}

TMetafileCanvas::~TMetafileCanvas() {
  // The device is detached before the image is deleted, because the base class destructors run
  // after this body and must not find a dangling pointer.
  SetDevice(nullptr);
  delete FMemoryDC;
}

// ---------------------------------------------------------------------------
// Type information

const kbo::EnumInfo& BooleanTypeInfo() {
  // One static descriptor serves all callers, so the pointer that PropTypeInfo answers for a
  // Boolean property stays valid after the call.
  static const kbo::EnumInfo info("Boolean", "False, True");
  return info;
}

const kbo::EnumInfo* PropTypeInfo(const kbo::PropInfo& prop) {
  if (prop.Kind == kbo::TypeKind::Boolean) return &BooleanTypeInfo();
  if (prop.Kind == kbo::TypeKind::Enumeration) return prop.Enum;
  return nullptr;
}

int GetEnumValue(const kbo::EnumInfo* typeInfo, const QString& name) {
  if (!typeInfo || name.isEmpty()) return -1;
  return typeInfo->ValueOf(name);
}

QString GetEnumName(const kbo::EnumInfo* typeInfo, int value) {
  return typeInfo ? typeInfo->NameOf(value) : QString();
}

const kbo::EnumInfo* GetTypeData(const kbo::EnumInfo* typeInfo) { return typeInfo; }

const kbo::EnumInfo* GetTypeDataOfCopy(const kbo::EnumInfo& typeInfo) { return &typeInfo; }

// ---------------------------------------------------------------------------
// Platform wrappers

int GetDoubleClickTime() { return qGuiApp ? QGuiApplication::styleHints()->mouseDoubleClickInterval() : 400; }

QWidget* GetParentForm(QWidget* control) { return control ? control->window() : nullptr; }

bool IsDoubleByteLead(uint8_t b) { return b == 0xC4 || b == 0xC5; }

uint32_t AdjustDrawTextFlags(uint32_t flags) { return flags; }

// Any style but bsNew, bsAutoDetect included, takes the framed branch, and only there do
// isRounded, isFocused and bevelWidth count. Pen and brush settings are not put back.
TRect DrawButtonFace(TCanvas* canvas, const TRect& client, int bevelWidth, TButtonStyle style, bool isRounded,
                     bool isDown, bool isFocused) {
  TRect r = client;
  if (style == bsNew) {
    canvas->Brush()->SetColor(clBtnFace);
    canvas->Brush()->SetStyle(bsSolid);
    if (isDown) {
      canvas->DrawEdge(r, BDR_SUNKENINNER, BF_TOPLEFT);
      canvas->DrawEdge(r, BDR_SUNKENOUTER, BF_BOTTOMRIGHT);
      --r.Bottom;
      --r.Right;
      ++r.Top;
      ++r.Left;
      canvas->DrawEdge(r, BDR_SUNKENOUTER, BF_TOPLEFT | BF_MIDDLE);
    } else {
      canvas->DrawEdge(r, BDR_RAISEDOUTER, BF_BOTTOMRIGHT);
      --r.Bottom;
      --r.Right;
      canvas->DrawEdge(r, BDR_RAISEDINNER, BF_TOPLEFT);
      ++r.Top;
      ++r.Left;
      canvas->DrawEdge(r, BDR_RAISEDINNER, BF_BOTTOMRIGHT | BF_MIDDLE);
    }
  } else {
    canvas->Pen()->SetColor(clWindowFrame);
    canvas->Brush()->SetColor(clBtnFace);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Rectangle(r);
    if (isRounded) {
      // Right and Bottom lie just outside the rectangle, so its last column and row are at - 1.
      canvas->SetPixel(r.Left, r.Top, clBtnFace);
      canvas->SetPixel(r.Left, r.Bottom - 1, clBtnFace);
      canvas->SetPixel(r.Right - 1, r.Top, clBtnFace);
      canvas->SetPixel(r.Right - 1, r.Bottom - 1, clBtnFace);
    }
    if (isFocused) {
      InflateRect(r, -1, -1);
      // With a clear brush the second rectangle adds only a frame and leaves the face as painted.
      canvas->Brush()->SetStyle(bsClear);
      canvas->Rectangle(r);
    }
    InflateRect(r, -1, -1);
    if (isDown) {
      canvas->Pen()->SetColor(clBtnShadow);
      canvas->Polyline({TPoint(r.Left, r.Bottom - 1), TPoint(r.Left, r.Top), TPoint(r.Right, r.Top)});
    } else {
      Frame3D(canvas, r, clBtnHighlight, clBtnShadow, bevelWidth);
    }
  }
  // Computed from client, not from the shrunken r: (0, 0, 100, 30) gives (1, 1, 98, 28), and (2,
  // 2, 99, 29) when down, so the caption moves with the button.
  TRect result(client.Left + 1, client.Top + 1, client.Right - 2, client.Bottom - 2);
  if (isDown) OffsetRect(result, 1, 1);
  return result;
}

// ---------------------------------------------------------------------------
// Start-up

namespace kbo {

void InitCompat() { RegisterClass(TMetafile::StaticClassInfo()); }

void DoneCompat() { UnRegisterClass(TMetafile::StaticClassInfo()); }

}  // namespace kbo
