// The script XML document: a root item with load and save.
#include "platform/io/kboFiles.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboClassBuilder.h"
#include "script/xml/zq_xml.h"

// Keeps one root item from construction to destruction and hands it to a reader or writer made for
// each call. Loading refills that same item, so a pointer to the root outlives a load, while its
// former descendants are freed.
KBO_CLASS_INFO(TzqXMLDocument, c) {}

TzqXMLDocument::TzqXMLDocument() : FRoot(kbo::Create<TzqXMLItem>()) {}

TzqXMLDocument::~TzqXMLDocument() { TObject::Free(FRoot); }

void TzqXMLDocument::Clear() { FRoot->Clear(); }

void TzqXMLDocument::LoadFromStream(TStream& stream) {
  TzqXMLReader reader(stream);
  // ReadElement only adds children, so the old ones must go first; a load that fails later does
  // not bring them back.
  FRoot->Clear();
  reader.ReadDeclaration();
  reader.ReadElement(FRoot);
}

void TzqXMLDocument::SaveToStream(TStream& stream) const {
  TzqXMLWriter writer(stream);
  writer.Indented = FIndented;
  writer.WriteDeclaration();
  writer.WriteElement(FRoot);
}

void TzqXMLDocument::LoadFromFile(const QString& fileName) {
  TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(stream);
}

void TzqXMLDocument::SaveToFile(const QString& fileName) const {
  kboSaveFileSafely(fileName, [this](TStream& stream) { SaveToStream(stream); });
}
