// The names that the report library expects from a Windows-style
// environment, built on the platform layer and the vector picture: the
// metafile and its recording canvas, the 3-D button face, thin platform
// wrappers, identity text conversions and enumeration helpers. All text is
// UTF-8 (QString inside); the clipped text output of the text layout,
// CanvasExtTextOut, is the canvas's (kboCanvas.h).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>

#include "pages/vector/lmf4.h"
#include "platform/graphics/kboCanvas.h"
#include "platform/kernel/kboReflection.h"
#include "platform/kernel/kboStringList.h"

class QWidget;

// The vector picture of lmf4 under the name the drawing code uses.
// Enhanced is a plain flag that changes nothing.
class TMetafile : public TlmfImage {
  KBO_CLASS(TMetafile, TlmfImage)
 public:
  TMetafile() = default;
  bool Enhanced() const { return FEnhanced; }
  void SetEnhanced(bool value) { FEnhanced = value; }

 private:
  bool FEnhanced = true;
};

// The recording canvas of a metafile. It owns a memory device (a 1 x 1
// image at 96 pixels per inch) that is its handle; its brush is solid.
// ReferenceDevice is not used (callers pass 0).
class TMetafileCanvas : public TlmfCanvas {
  KBO_CLASS(TMetafileCanvas, TlmfCanvas)
 public:
  TMetafileCanvas(TMetafile* metafile, intptr_t referenceDevice = 0);
  ~TMetafileCanvas() override;

 private:
  QImage* FMemoryDC;
};

KBO_ENUM(TButtonStyle, bsAutoDetect, bsWin31, bsNew)

// --- Type-information wrappers (the type information is an enumeration's
// descriptor; BooleanTypeInfo stands for the Boolean type) ---
const kbo::EnumInfo& BooleanTypeInfo();
// The type information of a property of enumeration or Boolean kind; null
// for other kinds.
const kbo::EnumInfo* PropTypeInfo(const kbo::PropInfo& prop);
// The value of Name among the names, case ignored; -1 for an empty or
// unknown name (and a null type).
int GetEnumValue(const kbo::EnumInfo* typeInfo, const QString& name);
// The name of Value; empty for a value out of range.
QString GetEnumName(const kbo::EnumInfo* typeInfo, int value);
// The type data of a type: with these descriptors, the descriptor itself.
const kbo::EnumInfo* GetTypeData(const kbo::EnumInfo* typeInfo);
const kbo::EnumInfo* GetTypeDataOfCopy(const kbo::EnumInfo& typeInfo);

// --- Thin platform wrappers ---
// The double-click interval of the widget set in milliseconds.
int GetDoubleClickTime();
// The outermost window that contains Control; null for none.
QWidget* GetParentForm(QWidget* control);
// True for the bytes $C4 and $C5 only.
bool IsDoubleByteLead(uint8_t b);
// Flags unchanged (there is no right-to-left adjustment).
uint32_t AdjustDrawTextFlags(uint32_t flags);

// The 3-D face of a button in Client; answers the inner
// rectangle (Client.Left + 1, Client.Top + 1, Client.Right - 2,
// Client.Bottom - 2), moved by (1, 1) when IsDown.
TRect DrawButtonFace(TCanvas* canvas, const TRect& client, int bevelWidth, TButtonStyle style, bool isRounded,
                     bool isDown, bool isFocused);

// --- Text conversions: all text is UTF-8, so they return their argument ---
inline QString TextFromUTF8(const QString& s) { return s; }
inline QByteArray TextFromUTF8(const QByteArray& s) { return s; }
inline QString TextToUTF8(const QString& s) { return s; }
inline QByteArray TextToUTF8(const QByteArray& s) { return s; }

namespace kbo {
// The unit's initialisation: registers TMetafile, a graphic class that
// pictures read back by name.
void InitCompat();
void DoneCompat();
}  // namespace kbo
