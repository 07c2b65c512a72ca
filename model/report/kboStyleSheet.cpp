/*
 * Keeps style collections in order and moves them to and from one XML document. The file methods
 * only supply a stream and leave the work to the stream methods, which hand each "style" element
 * to TkboStyles. The sheet owns its collections, so a pointer from Add, Find or GetItems is dead
 * after that collection's Delete, a Clear or a load.
 */
#include "model/report/kboStyleSheet.h"

#include "model/report/kboStyles.h"
#include "model/xml/kboXML.h"
#include "platform/io/kboFiles.h"
#include "platform/kernel/kboStringList.h"
#include "platform/values/kboUtf8.h"

TkboStyleSheet::TkboStyleSheet() = default;

TkboStyleSheet::~TkboStyleSheet() { Clear(); }

void TkboStyleSheet::Clear() {
  while (Count() > 0) Delete(0);
}

void TkboStyleSheet::Delete(int index) { FItems.erase(FItems.begin() + index); }

TkboStyles* TkboStyleSheet::Add() { return FItems.emplace_back(std::make_unique<TkboStyles>(nullptr)).get(); }

TkboStyles* TkboStyleSheet::Find(const QString& name) const {
  const int i = IndexOf(name);
  return i >= 0 ? GetItems(i) : nullptr;
}

int TkboStyleSheet::IndexOf(const QString& name) const {
  for (int i = 0; i < Count(); ++i)
    if (Utf8SameText(GetItems(i)->Name(), name)) return i;
  return -1;
}

void TkboStyleSheet::GetList(TStrings& list) const {
  list.Clear();
  for (int i = 0; i < Count(); ++i) list.Add(GetItems(i)->Name());
}

void TkboStyleSheet::LoadFromStream(TStream& stream) {
  // The document is read completely before the sheet changes, so that a
  // broken file leaves it as it was.
  TkboXMLDocument doc;
  doc.LoadFromStream(stream);
  Clear();
  if (!kboIsStyleElement(doc.Root(), "stylesheet")) return;
  for (int i = 0; i < doc.Root()->Count(); ++i) {
    TkboXMLItem* child = doc.Root()->Items(i);
    // Children of another name are skipped. ReadFromXML ends in Apply, which returns at once here
    // because Add creates the collection without a report.
    if (kboIsStyleElement(child, "style")) Add()->ReadFromXML(child);
  }
}

void TkboStyleSheet::LoadFromFile(const QString& fileName) {
  TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(stream);
}

void TkboStyleSheet::SaveToStream(TStream& stream) {
  TkboXMLDocument doc;
  doc.SetAutoIndent(true);
  doc.Root()->SetName("stylesheet");
  // The child is added without a name; WriteToXML names it "style".
  for (const auto& styles : FItems) styles->WriteToXML(doc.Root()->Add());
  doc.SaveToStream(stream);
}

void TkboStyleSheet::SaveToFile(const QString& fileName) {
  kboSaveFileSafely(fileName, [this](TStream& stream) { SaveToStream(stream); });
}
