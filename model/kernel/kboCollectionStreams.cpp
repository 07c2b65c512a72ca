/*
 * Turns the collections of report objects into binary lists or XML elements and back. Both
 * directions go item by item through a TkboXMLSerializer made for the one call, whose owner is the
 * component's report so that references in the items resolve there. The binary writer picks its
 * form by the component's serializing flag, and the binary reader tells the forms apart by the
 * kind of the next value. The XML pair writes differences from an ancestor collection and applies
 * them by inherited name, which needs the parent's items to be in the collection before reading
 * starts.
 */
#include "model/kernel/kboCollectionStreams.h"

#include <memory>

#include "model/kernel/kboCollection.h"
#include "model/kernel/kboComponent.h"
#include "model/xml/kboXML.h"
#include "model/xml/kboXMLSerializer.h"
#include "platform/io/kboReader.h"
#include "platform/io/kboWriter.h"
#include "platform/values/kboVariant.h"

namespace {

// The report that resolves the items' references: the component's, or the
// component itself outside a report.
TComponent* ReferenceRoot(TkboComponent* component) {
  if (!component) return nullptr;
  if (TkboComponent* report = component->ReportObject()) return report;
  return component;
}

// A serializer of the component's report, for the attribute texts of items.
std::unique_ptr<TkboXMLSerializer> SerializerFor(TkboComponent* component) {
  auto serializer = std::make_unique<TkboXMLSerializer>(nullptr);
  serializer->SetOwner(ReferenceRoot(component));
  return serializer;
}

// Works on UTF-8 bytes, not characters: the two bytes C3 A9 are encoded as 01 43 01 29, and
// decoding adds 80 hex to the byte after each 01. When decoding, a 01 at the very end has no byte
// to pair with and is kept.
QByteArray Escape(const QByteArray& text, bool encode) {
  QByteArray out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const uint8_t c = uint8_t(text[i]);
    if (encode && c >= 0x80) {
      out += char(1);
      out += char(c - 0x80);
    } else if (!encode && c == 1 && i + 1 < text.size()) {
      out += char((uint8_t(text[++i]) + 0x80) & 0xFF);
    } else {
      out += char(c);
    }
  }
  return out;
}

}  // namespace

void kboWriteCollectionStream(TCollection* collection, TWriter& writer, TkboComponent* component) {
  if (!component || !component->IsSerializing()) return writer.WriteCollection(collection);
  auto serializer = SerializerFor(component);
  writer.WriteListBegin();
  for (int i = 0; i < collection->Count(); ++i) {
    // Each item has a list of its own around exactly one string; the reader opens and closes the
    // same lists, so the two must change together.
    writer.WriteListBegin();
    writer.WriteString(QString::fromUtf8(serializer->ObjToXML(collection->Items(i))));
    writer.WriteListEnd();
  }
  writer.WriteListEnd();
}

void kboReadCollectionStream(TCollection* collection, TReader& reader, TkboComponent* component) {
  // NextValue only looks ahead; ReadValue then consumes the marker, so that ReadCollection starts
  // behind it.
  if (reader.NextValue() == vaCollection) {
    reader.ReadValue();
    reader.ReadCollection(collection);
    for (int i = 0; i < collection->Count(); ++i) kboEscapeObjectStrings(collection->Items(i), false);
    return;
  }
  reader.ReadListBegin();
  // This form replaces the contents, unlike the XML reader, which updates items or adds to them.
  collection->Clear();
  auto serializer = SerializerFor(component);
  while (!reader.EndOfList()) {
    reader.ReadListBegin();
    const QByteArray text = reader.ReadString().toUtf8();
    reader.ReadListEnd();
    serializer->ReadPersistentStr(serializer->Owner(), collection->Add(), text);
  }
  reader.ReadListEnd();
}

void kboWriteCollectionXML(TCollection* collection, const QByteArray& name, TkboXMLItem* parent,
                           TkboComponent* component, TCollection* ancestor) {
  TkboXMLItem* element = parent->Add(name);
  auto* inheritedCollection = kbo::As<TkboCollection>(collection);
  // Differences need both sides to be a TkboCollection; otherwise this stays null and each item is
  // written against the defaults.
  auto* ancestorCollection = inheritedCollection ? kbo::As<TkboCollection>(ancestor) : nullptr;
  auto serializer = SerializerFor(component);
  for (int i = 0; i < collection->Count(); ++i) {
    TCollectionItem* item = collection->Items(i);
    TkboCollectionItem* ancestorItem = nullptr;
    QByteArray text;
    if (ancestorCollection) {
      // The cast is unchecked: a TkboCollection must hold TkboCollectionItem descendants only.
      const QString inheritedName = static_cast<TkboCollectionItem*>(item)->GetInheritedName();
      ancestorItem = ancestorCollection->FindByInheritedName(inheritedName);
      if (ancestorItem) text = " InheritedName=\"" + kboStrToXML(inheritedName.toUtf8()) + '"';
    }
    // With Item1 in the ancestor and Item1 and Item2 here, Item1 gets its InheritedName and its
    // differences, while Item2 has a null ancestor item and is written without the name, which
    // makes the reader add it.
    text += serializer->ObjToXML(item, QByteArray(), ancestorItem);
    element->Add("item")->SetText(text);
  }
}

void kboReadCollectionXML(TCollection* collection, TkboXMLItem* element, TkboComponent* component,
                          TCollection* ancestor, bool refuseUnreadValues) {
  auto* inheritedCollection = kbo::As<TkboCollection>(collection);
  // The ancestor only switches matching on; the lookup below runs in the collection being read.
  const bool matchInherited = component && component->IsAncestor() && inheritedCollection && ancestor;
  auto serializer = SerializerFor(component);
  serializer->RefuseUnreadValues = refuseUnreadValues;
  try {
    for (int i = 0; i < element->Count(); ++i) {
      TkboXMLItem* child = element->Items(i);
      const QString inheritedName = QString::fromUtf8(child->Prop("InheritedName"));
      if (matchInherited && !inheritedName.isEmpty()) {
        TkboCollectionItem* item = inheritedCollection->FindByInheritedName(inheritedName);
        // The text holds differences only, too little to build the item from when its counterpart
        // is gone.
        if (!item) continue;
        serializer->ReadPersistentStr(serializer->Owner(), item, child->Text());
        item->IsInherited = true;
      } else {
        // Also taken by a child that has an InheritedName while matching is off: it becomes a new
        // item.
        serializer->ReadPersistentStr(serializer->Owner(), collection->Add(), child->Text());
      }
    }
  } catch (const EConvertError& e) {
    if (!refuseUnreadValues || !component) throw;
    // As a user finds it in the file: the object, then the element of items.
    const QString where = component->Name().isEmpty() ? component->ClassName() : component->Name();
    // For a component Memo1 and an element Highlight the text starts with "Memo1.Highlight: ".
    // Items read before the failure stay in the collection.
    throw EConvertError(where + u'.' + QString::fromUtf8(element->Name()) + QStringLiteral(": ") +
                        e.Message());
  }
}

void kboEscapeObjectStrings(TPersistent* obj, bool encode) {
  for (const kbo::PropPtr& p : obj->ClassType().Properties()) {
    if (!p->IsWritable()) continue;
    if (p->Kind == kbo::TypeKind::String) {
      const QString value = p->GetStr(obj);
      const QString converted = QString::fromUtf8(Escape(value.toUtf8(), encode));
      // The setter runs only for a text that changed, so plain ASCII text is never set again when
      // encoding.
      if (converted != value) p->SetStr(obj, converted);
    } else if (p->Kind == kbo::TypeKind::Variant) {
      const Variant value = p->GetVar(obj);
      if (value.IsString()) p->SetVar(obj, Variant::FromUtf8(Escape(value.AsUtf8(), encode)));
    }
  }
}
