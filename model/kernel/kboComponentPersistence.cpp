// Saving and loading report objects as XML templates.
#include "model/kernel/kboComponent.h"
#include "model/xml/kboXML.h"
#include "model/xml/kboXMLSerializer.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/values/kboMath.h"

void TkboComponent::SaveToStream(TStream& stream, bool saveChildren, bool saveDefaultValues,
                                 bool selfContained) {
  TkboComponent* report = ReportObject();
  TkboXMLSerializer serializer(&stream);
  serializer.HandleNestedProperties = true;
  serializer.AncestorOnly = FAncestorOnly;
  serializer.SetOwner(report);
  serializer.SerializeDefaultValues = saveDefaultValues;
  // The report gets the serializer once its options are set and before anything is written, so
  // what BeginSaving changes on it holds for the whole write.
  if (report) report->BeginSaving(serializer, this);
  serializer.WriteRootComponent(this, saveChildren, nullptr, selfContained);
}

void TkboComponent::LoadFromStream(TStream& stream) {
  TkboXMLDocument document;
  // The whole text is parsed before ReadRoot clears anything, so a parse that throws leaves the
  // object as it was.
  document.LoadFromStream(stream);
  ReadRoot(document.Root());
}

void TkboComponent::ReadRoot(TkboXMLItem* root, bool refuseUnreadValues) {
  if (!FAncestorOnly) Clear();
  TkboXMLSerializer serializer(nullptr);
  serializer.HandleNestedProperties = true;
  serializer.RefuseUnreadValues = refuseUnreadValues;
  TkboComponent* report = ReportObject();
  serializer.SetOwner(report);
  // The report takes part in the read, and may want it under the library's
  // lock; both end whatever the read does.
  std::unique_lock<std::recursive_mutex> lock(kboGlobalLock(), std::defer_lock);
  if (report && report->BeginLoading(serializer)) lock.lock();
  bool finished = false;
  // Declared after the lock, this guard is destroyed first, so EndLoading still runs under the
  // lock if one was taken. If the read throws, finished is still false and EndLoading is told so.
  const kbo::ScopeGuard reading([&] {
    if (report) report->EndLoading(serializer, finished);
  });
  serializer.ReadRootComponent(this, root);
  finished = true;
}

void TkboComponent::Assign(TPersistent* source) {
  auto* src = kbo::As<TkboComponent>(source);
  if (!src) return;
  TMemoryStream stream;
  src->SaveToStream(stream, false, true, false);
  // Writing leaves the position behind the last byte, so the stream goes back to its start before
  // it is read.
  stream.SetPosition(0);
  LoadFromStream(stream);
}

void TkboComponent::AssignWithChildren(TkboComponent* source, bool selfContained) {
  TMemoryStream stream;
  source->SaveToStream(stream, true, true, selfContained);
  stream.SetPosition(0);
  LoadFromStream(stream);
}
