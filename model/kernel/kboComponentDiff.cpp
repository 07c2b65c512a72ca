// Difference texts: the compact attribute texts with which prepared pages
// store an object against its reference object.
#include "model/kernel/kboComponent.h"
#include "model/kernel/kboDiffText.h"
#include "model/xml/kboXMLSerializer.h"
#include "platform/io/kboStreams.h"
#include "platform/values/kboMath.h"

QByteArray TkboComponent::Diff(TkboComponent* reference) {
  // The bounds go under the short names that prepared pages read back.
  kbo::TkboDiffText diff(*this, reference);
  diff.Add("Left", "l");
  diff.Add("Top", "t", DiffAlwaysWritesTop());
  if (!DiffOmitsWidth()) diff.Add("Width", "w");
  diff.Add("Height", "h");
  diff.Add("Visible");
  if (!FParentFont) diff.Append(DiffFont(Font(), reference->Font(), QByteArrayLiteral(" ")));
  diff.Add({"ParentFont", "Tag"});
  return diff.Text();
}

QByteArray TkboComponent::DiffFont(TFont* font, TFont* refFont, const QByteArray& prefix) {
  kbo::TkboDiffText diff(*font, refFont, "Font");
  diff.Add({"Name", "Size", "Color"});
  // The style's bits stand in another order in difference texts.
  if (font->Style() != refFont->Style())
    diff.AppendEntry("Style", QByteArray::number(kbo::DiffFontStyle(font->Style())));
  diff.Add("Charset");
  QByteArray out = diff.Text();
  // Prefix stands in place of the blank that opens each entry.
  if (prefix != " ") out.replace(" Font.", prefix + "Font.");
  return out;
}

QByteArray TkboComponent::AllDiff(TkboComponent* reference) {
  TMemoryStream stream;
  TkboXMLSerializer serializer(&stream);
  serializer.SetOwner(ReportObject());
  serializer.WriteComponentToStream(this);
  // Only the attributes remain: what follows the class name, without "/>".
  QByteArray text = stream.Data();
  const qsizetype blank = text.indexOf(' ');
  text = blank < 0 ? QByteArray() : text.mid(blank + 1).chopped(2);
  if (reference) text += ' ' + Diff(reference);
  if (AllDiffWritesPosition()) text += " l=\"" + FloatToUtf8(FLeft) + "\" t=\"" + FloatToUtf8(FTop) + '"';
  return text;
}
