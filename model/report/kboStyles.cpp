/*
 * Holds named sets of font, frame and fill, keeps them as XML and puts them on a report's memo
 * views by name. A style's settings are read and written through the properties registered below,
 * so a loaded name passes the duplicate check of SetName. ReadFromXML is the common path for a
 * single style file and for a style sheet's elements. It replaces the items first and then calls
 * Apply, because memos find their style by name.
 */
#include "model/report/kboStyles.h"

#include "model/objects/kboMemoView.h"
#include "model/report/kboReport.h"
#include "model/util/kboRes.h"
#include "model/xml/kboXML.h"
#include "model/xml/kboXMLSerializer.h"
#include "platform/io/kboFiles.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboException.h"
#include "platform/kernel/kboStringList.h"
#include "platform/values/kboUtf8.h"

// FillType comes before Fill, so that reading restores the fill's class
// before its values; Color only shows the fill's colour.
KBO_CLASS_INFO(TkboStyleItem, c) {
  using S = TkboStyleItem;
  c.prop("Name", &S::Name, &S::SetName);
  c.prop("Color", &S::GetColor, &S::SetColor).stored(false).type("TColor");
  c.prop("Font", &S::Font, &S::SetFont);
  c.prop("Frame", &S::Frame, &S::SetFrame);
  c.prop("ApplyFont", &S::ApplyFont, &S::ApplyFont).def(true);
  c.prop("ApplyFill", &S::ApplyFill, &S::ApplyFill).def(true);
  c.prop("ApplyFrame", &S::ApplyFrame, &S::ApplyFrame).def(true);
  c.prop("FillType", &S::GetFillType, &S::SetFillType).def(ftBrush);
  c.prop("Fill", &S::Fill, &S::SetFill);
}

// The item has a brush fill from the start, which agrees with the default registered for FillType
// and gives GetFillType an object to look at.
TkboStyleItem::TkboStyleItem()
    : FFont(kbo::MakeOwned<TFont>()),
      FFrame(kbo::MakeOwned<TkboFrame>()),
      FFill(kbo::MakeOwned<TkboBrushFill>()) {
  FFont->SetName(QStringLiteral("Arial"));
  FFont->SetSize(10);
}

TkboStyleItem::~TkboStyleItem() = default;

TkboStyles* TkboStyleItem::Styles() const { return kbo::As<TkboStyles>(Collection()); }

void TkboStyleItem::SetName(const QString& value) {
  if (TkboStyles* styles = Styles())
    for (int i = 0; i < styles->Count(); ++i) {
      TkboStyleItem* other = styles->GetItem(i);
      // The item itself is passed over, so "Head" can become "HEAD"; another item called "head"
      // makes the same call raise before FName changes.
      if (other != this && Utf8SameText(other->Name(), value))
        throw Exception(kboResources().Get(QStringLiteral("clDupName")));
    }
  FName = value;
}

void TkboStyleItem::CreateUniqueName() {
  TkboStyles* styles = Styles();
  // With Count items one of the numbers 1 .. Count + 1 is free.
  for (int n = 1;; ++n) {
    const QString name = QStringLiteral("Style%1").arg(n);
    // With "Style1" and "style3" present the loop stops at "Style2", since Find ignores letter
    // case. The item's own present name counts as taken too: a lone "Style1" becomes "Style2".
    // Without a collection the first number is used.
    if (!styles || !styles->Find(name)) return SetName(name);
  }
}

TColor TkboStyleItem::GetColor() const {
  if (auto* brush = kbo::As<TkboBrushFill>(FFill.get())) return brush->BackColor();
  if (auto* gradient = kbo::As<TkboGradientFill>(FFill.get())) return gradient->GetColor();
  return clNone;
}

void TkboStyleItem::SetColor(TColor value) {
  if (auto* brush = kbo::As<TkboBrushFill>(FFill.get())) brush->SetBackColor(value);
}

void TkboStyleItem::SetFill(TkboCustomFill* value) {
  if (!value) return;
  // The kind has to change first, because Assign copies into the fill object that is there. A null
  // value has already returned and leaves the fill alone.
  SetFillType(kboGetFillType(value));
  FFill->Assign(value);
}

void TkboStyleItem::SetFillType(TkboFillType value) {
  // Setting the present kind again keeps the fill object and its values.
  if (value == GetFillType()) return;
  // A kind from a damaged file must not leave the style without a fill.
  kbo::Owned<TkboCustomFill> fill(kboCreateFill(value));
  if (!fill) throw EPropertyError(QStringLiteral("Invalid fill type %1").arg(int(value)));
  // Reached only with a valid new fill, so after the exception above the old one is still in
  // place. Pointers taken from Fill() earlier must not be used after this.
  FFill = std::move(fill);
}

QString TkboStyleItem::GetInheritedName() const {
  return FName.isEmpty() ? TkboCollectionItem::GetInheritedName() : FName;
}

void TkboStyleItem::Assign(TPersistent* source) {
  auto* src = kbo::As<TkboStyleItem>(source);
  if (!src) return inherited::Assign(source);
  // Written directly, because SetName would find the source's own name and raise when both items
  // are in one collection.
  FName = src->FName;
  SetFill(src->Fill());
  SetFont(src->Font());
  SetFrame(src->Frame());
  ApplyFont = src->ApplyFont;
  ApplyFill = src->ApplyFill;
  ApplyFrame = src->ApplyFrame;
  IsInherited = src->IsInherited;
}

// ---------------------------------------------------------------------------

bool kboIsStyleElement(const TkboXMLItem* item, const char* name) {
  return kbo::AsciiSameText(QString::fromUtf8(item->Name()), QLatin1String(name));
}

// No properties are registered here: the name and the items travel through WriteToXML and
// ReadFromXML.
KBO_CLASS_INFO(TkboStyles, c) {}

// The base class is told to create TkboStyleItem objects, which the casts in Add and GetItem rely
// on.
TkboStyles::TkboStyles(TkboReport* report)
    : TkboCollection(TkboStyleItem::StaticClassInfo()), FReport(report) {}

TkboStyleItem* TkboStyles::Find(const QString& name) const {
  for (int i = 0; i < Count(); ++i)
    if (Utf8SameText(GetItem(i)->Name(), name)) return GetItem(i);
  return nullptr;
}

void TkboStyles::GetList(TStrings& list) const {
  list.Clear();
  for (int i = 0; i < Count(); ++i) list.Add(GetItem(i)->Name());
}

void TkboStyles::LoadFromStream(TStream& stream) {
  // The document is read completely before the styles change, so that a
  // broken file leaves them as they were.
  TkboXMLDocument doc;
  doc.LoadFromStream(stream);
  if (kboIsStyleElement(doc.Root(), "style"))
    ReadFromXML(doc.Root());
  else
    Clear();
}

void TkboStyles::LoadFromFile(const QString& fileName) {
  TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(stream);
}

void TkboStyles::SaveToStream(TStream& stream) {
  TkboXMLDocument doc;
  doc.SetAutoIndent(true);
  // WriteToXML names the element it is given, so the root of a style file and a child of a style
  // sheet are written alike.
  WriteToXML(doc.Root());
  doc.SaveToStream(stream);
}

void TkboStyles::SaveToFile(const QString& fileName) {
  kboSaveFileSafely(fileName, [this](TStream& stream) { SaveToStream(stream); });
}

void TkboStyles::ReadFromXML(TkboXMLItem* item) {
  BeginUpdate();
  Clear();
  FName = QString::fromUtf8(item->Prop("Name"));
  // A bad attribute (a duplicate name, say) is collected by the serializer
  // and skipped; the rest of the file still loads.
  TkboXMLSerializer serializer(nullptr);
  for (int i = 0; i < item->Count(); ++i) {
    TkboXMLItem* child = item->Items(i);
    // Add comes before the reading, so an item whose name is refused still stays in the list,
    // without that name.
    if (kboIsStyleElement(child, "item")) serializer.XMLToObj(child->Text(), Add());
  }
  EndUpdate();
  // Has to wait until every item is read: Apply empties the style name of a memo whose style it
  // cannot find, and a style further down the file would be missed.
  Apply();
}

void TkboStyles::WriteToXML(TkboXMLItem* item) {
  item->SetName("style");
  item->SetProp("Name", FName.toUtf8());
  TkboXMLSerializer serializer(nullptr);
  for (int i = 0; i < Count(); ++i) item->Add("item")->SetText(serializer.ObjToXML(GetItem(i)));
}

void TkboStyles::Apply() {
  if (!FReport) return;
  // A memo's present name is set again, so that it takes the style's current settings. If "Head"
  // was renamed to "Title", a memo that still says "Head" gets an empty name.
  for (TkboComponent* c : FReport->AllObjects())
    if (auto* memo = kbo::As<TkboCustomMemoView>(c))
      memo->SetStyle(Find(memo->Style()) ? memo->Style() : QString());
}
