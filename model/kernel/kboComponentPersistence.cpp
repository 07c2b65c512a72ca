// Saving and loading report objects as XML templates.
#include "model/kernel/kboComponent.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboReport.h"
#include "model/xml/kboXMLSerializer.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/values/kboMath.h"

void TkboComponent::SaveToStream(TStream& stream, bool saveChildren, bool saveDefaultValues,
                                 bool selfContained) {
  TkboReport* report = Report();
  TkboXMLSerializer serializer(&stream);
  serializer.HandleNestedProperties = true;
  serializer.AncestorOnly = FAncestorOnly;
  serializer.SetOwner(report);
  serializer.SerializeDefaultValues = saveDefaultValues;
  if (report && (report == this || FAncestorOnly)) {
    if (!FAncestorOnly) serializer.OnSaveCustomData = report->OnSaveCustomData;
    serializer.OnGetAncestor = [report](const QString& name, TPersistent*& ancestor) {
      report->GetAncestor(name, ancestor);
    };
  }
  serializer.WriteRootComponent(this, saveChildren, nullptr, selfContained);
}

void TkboComponent::LoadFromStream(TStream& stream) {
  if (!FAncestorOnly) Clear();
  TkboXMLSerializer serializer(&stream);
  serializer.HandleNestedProperties = true;
  TkboReport* report = Report();
  serializer.SetOwner(report);
  // The report knows who reads it, and unattended runs share the library's
  // lock; both are released whatever the read does.
  std::unique_lock<std::recursive_mutex> lock(kboGlobalLock(), std::defer_lock);
  if (report) {
    report->SetCurrentSerializer(&serializer);
    if (report->EngineOptions() && report->EngineOptions()->Unattended()) lock.lock();
    serializer.OnGetCustomData = report->OnGetCustomData;
  }
  const kbo::ScopeGuard reading([report] {
    if (report) report->SetCurrentSerializer(nullptr);
  });
  serializer.ReadRootComponent(this);
  if (report) report->Errors().AddStrings(serializer.Errors());
}

void TkboComponent::Assign(TPersistent* source) {
  auto* src = kbo::As<TkboComponent>(source);
  if (!src) return;
  TMemoryStream stream;
  src->SaveToStream(stream, false, true, false);
  stream.SetPosition(0);
  LoadFromStream(stream);
}

void TkboComponent::AssignWithChildren(TkboComponent* source, bool selfContained) {
  TMemoryStream stream;
  source->SaveToStream(stream, true, true, selfContained);
  stream.SetPosition(0);
  LoadFromStream(stream);
}
