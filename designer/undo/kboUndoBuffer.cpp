#include "designer/undo/kboUndoBuffer.h"

#include "designer/undo/kboSnapshot.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboReport.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboScopeGuard.h"

void TkboUndoBuffer::SetMemoryLimit(int64_t value) {
  FMemoryLimit = value;
  Trim();
}

// The names count as their characters.
int64_t TkboUndoBuffer::Entry::Bytes() const {
  int64_t bytes = Snapshot.size();
  for (const QStringList* names : {&Selection.Before, &Selection.After})
    for (const QString& name : *names) bytes += name.size() * int64_t(sizeof(QChar));
  return bytes;
}

void TkboUndoBuffer::AddUndo(TkboComponent* component, const TkboUndoSelection& selection) {
  Add(FUndoList, component, selection);
}

void TkboUndoBuffer::AddRedo(TkboComponent* component) {
  Add(FRedoList, component, FUndoList.isEmpty() ? TkboUndoSelection() : FUndoList.last().Selection);
}

void TkboUndoBuffer::Add(QList<Entry>& list, TkboComponent* component, const TkboUndoSelection& selection) {
  // Written aside first: a failed write leaves no partial entry to load.
  Entry entry{kboTakeSnapshot(component), selection};
  FMemoryUsed += entry.Bytes();
  list.append(std::move(entry));
  Trim();
}

TkboUndoSelection TkboUndoBuffer::GetUndo(TkboComponent* component) {
  if (FUndoList.size() < 2) return {};
  Load(component, FUndoList.at(FUndoList.size() - 2).Snapshot);
  return Drop(FUndoList, FUndoList.size() - 1);
}

TkboUndoSelection TkboUndoBuffer::GetRedo(TkboComponent* component) {
  if (FRedoList.isEmpty()) return {};
  Load(component, FRedoList.last().Snapshot);
  return Drop(FRedoList, FRedoList.size() - 1);
}

void TkboUndoBuffer::GetShown(TkboComponent* component) {
  if (!FUndoList.isEmpty()) Load(component, FUndoList.last().Snapshot);
}

void TkboUndoBuffer::PopShown(TkboComponent* component) {
  if (FUndoList.isEmpty()) return;
  Load(component, FUndoList.last().Snapshot);
  Drop(FUndoList, FUndoList.size() - 1);
}

void TkboUndoBuffer::Load(TkboComponent* component, const QByteArray& snapshot) {
  TkboReport* report = component->AsReport();
  const auto read = [&](const QByteArray& bytes) {
    TMemoryStream stream(bytes);
    if (!report) return component->LoadFromStream(stream);
    // The report asks for no password while it reloads its own state, takes
    // its options back from it too, and raises its load errors instead of
    // showing them, so that a snapshot it refuses is seen here.
    TkboEngineOptions& options = *report->EngineOptions();
    const bool reloading = report->Reloading(), restoring = report->RestoringSnapshot();
    const TkboSilentMode silentMode = options.NewSilentMode();
    report->SetReloading(true);
    report->SetRestoringSnapshot(true);
    options.SetNewSilentMode(simReThrow);
    const kbo::ScopeGuard restore([&] {
      report->SetReloading(reloading);
      report->SetRestoringSnapshot(restoring);
      options.SetNewSilentMode(silentMode);
    });
    report->LoadFromStream(stream);
  };
  try {
    read(snapshot);
  } catch (...) {
    // A load that stopped half-way: back to the state shown.
    if (!FUndoList.isEmpty() && &snapshot != &FUndoList.last().Snapshot) {
      try {
        read(FUndoList.last().Snapshot);
      } catch (...) {  // the first failure is the one to report
      }
    }
    kboRestorePictures(component, FPictureCache);
    throw;
  }
  kboRestorePictures(component, FPictureCache);
}

TkboUndoSelection TkboUndoBuffer::Drop(QList<Entry>& list, qsizetype index) {
  FMemoryUsed -= list.at(index).Bytes();
  return list.takeAt(index).Selection;
}

void TkboUndoBuffer::ClearUndo() { Clear(FUndoList); }

void TkboUndoBuffer::ClearRedo() { Clear(FRedoList); }

void TkboUndoBuffer::Clear(QList<Entry>& list) {
  while (!list.isEmpty()) Drop(list, 0);
}

void TkboUndoBuffer::Trim() {
  while (FMemoryUsed > FMemoryLimit && FUndoList.size() > 1) Drop(FUndoList, 0);
  while (FMemoryUsed > FMemoryLimit && !FRedoList.isEmpty()) Drop(FRedoList, 0);
}
