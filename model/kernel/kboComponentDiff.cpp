// Difference texts: the compact attribute texts with which prepared pages
// store an object against its reference object.
#include "model/kernel/kboComponent.h"
#include "model/kernel/kboDiffText.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboBand.h"
#include "model/xml/kboXML.h"
#include "platform/values/kboMath.h"

namespace {
void Append(QByteArray& out, const char* prefix, const QByteArray& value) {
  out += prefix;
  out += value;
  out += '"';
}

QByteArray Bool01(bool b) { return b ? QByteArray("1") : QByteArray("0"); }
QByteArray Float(double v) { return FloatToStr(v).toUtf8(); }
}  // namespace

QByteArray TkboComponent::Diff(TkboComponent* reference) {
  QByteArray out;
  if (kboFloatDiff(FLeft, reference->FLeft)) Append(out, " l=\"", Float(FLeft));
  if (dynamic_cast<TkboBand*>(this) || kboFloatDiff(FTop, reference->FTop)) Append(out, " t=\"", Float(FTop));
  auto* memo = dynamic_cast<TkboCustomMemoView*>(this);
  if (!(memo && memo->AutoWidth()) && kboFloatDiff(FWidth, reference->FWidth))
    Append(out, " w=\"", Float(FWidth));
  if (kboFloatDiff(FHeight, reference->FHeight)) Append(out, " h=\"", Float(FHeight));
  if (FVisible != reference->FVisible) Append(out, " Visible=\"", Bool01(FVisible));
  if (!FParentFont) out += DiffFont(Font(), reference->Font(), " ");
  if (FParentFont != reference->FParentFont) Append(out, " ParentFont=\"", Bool01(FParentFont));
  if (Tag() != reference->Tag()) Append(out, " Tag=\"", QByteArray::number(qlonglong(Tag())));
  return out;
}

QByteArray TkboComponent::DiffFont(TFont* font, TFont* refFont, const QByteArray& prefix) {
  QByteArray out;
  auto add = [&](const char* name, const QByteArray& value) {
    out += prefix;
    Append(out, name, value);
  };
  if (font->Name() != refFont->Name()) add("Font.Name=\"", kboStrToXML(font->Name().toUtf8()));
  if (font->Size() != refFont->Size()) add("Font.Size=\"", QByteArray::number(font->Size()));
  if (font->Color() != refFont->Color()) add("Font.Color=\"", QByteArray::number(font->Color()));
  if (font->Style() != refFont->Style())
    add("Font.Style=\"", QByteArray::number(kbo::DiffFontStyle(font->Style())));
  if (font->Charset() != refFont->Charset()) add("Font.Charset=\"", QByteArray::number(font->Charset()));
  return out;
}
