// The designer's undo and redo history as whole snapshots of the report (of
// the page, when one prepared page is designed). The newest undo entry is
// always the state shown: undo loads the one before it, redo its own last.
// Pictures stay in the designer's picture cache; snapshots name them by
// index.
//
// Each entry keeps, by name, the selection around the change that made it:
// the one before the change began, which its undo gives back, and the one
// the change left, which its redo gives back.
//
// Two limits of our own: a snapshot that cannot be written is not kept,
// and the history is bounded by memory (MemoryLimit bytes over both lists):
// past it the oldest undo entries go first, then the farthest redo
// entries, never the entry shown.
#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <cstdint>

class TkboComponent;
class TkboPictureCache;

// The names selected before a change and after it.
struct TkboUndoSelection {
  QStringList Before, After;
};

class TkboUndoBuffer {
 public:
  static constexpr int64_t DefaultMemoryLimit = int64_t(256) << 20;

  // Not owned; the designer assigns its cache.
  TkboPictureCache* PictureCache() const { return FPictureCache; }
  void SetPictureCache(TkboPictureCache* value) { FPictureCache = value; }
  int64_t MemoryLimit() const { return FMemoryLimit; }
  void SetMemoryLimit(int64_t value);
  // The bytes both lists hold.
  int64_t MemoryUsed() const { return FMemoryUsed; }

  // Appends a snapshot of Component, made by a change with that selection;
  // one that fails to be written is not kept, and the failure propagates.
  void AddUndo(TkboComponent* component, const TkboUndoSelection& selection = {});
  // A snapshot of the state shown, with the selection of the entry shown.
  void AddRedo(TkboComponent* component);
  // Loads Component from the entry before the one shown and drops the one
  // shown, answering its selection; nothing with fewer than two entries.
  TkboUndoSelection GetUndo(TkboComponent* component);
  // Loads Component from the last redo entry and drops it, answering its
  // selection; nothing when there is none.
  TkboUndoSelection GetRedo(TkboComponent* component);
  // Loads Component from the entry shown, which stays; nothing without one.
  void GetShown(TkboComponent* component);
  // Loads Component from the entry shown and drops it, as an undo drops
  // the entry it leaves: for a snapshot taken only to come back to, which
  // must leave no step behind. Nothing without one.
  void PopShown(TkboComponent* component);
  // A load that fails propagates with both lists unchanged and Component
  // back at the entry shown.
  void ClearUndo();
  void ClearRedo();
  int UndoCount() const { return int(FUndoList.size()); }
  int RedoCount() const { return int(FRedoList.size()); }

 private:
  struct Entry {
    QByteArray Snapshot;
    TkboUndoSelection Selection;
    int64_t Bytes() const;
  };
  void Add(QList<Entry>& list, TkboComponent* component, const TkboUndoSelection& selection);
  void Load(TkboComponent* component, const QByteArray& snapshot);
  // Drops the entry, answering its selection.
  TkboUndoSelection Drop(QList<Entry>& list, qsizetype index);
  void Clear(QList<Entry>& list);
  void Trim();

  TkboPictureCache* FPictureCache = nullptr;
  QList<Entry> FUndoList;  // newest last
  QList<Entry> FRedoList;  // newest last
  int64_t FMemoryLimit = DefaultMemoryLimit;
  int64_t FMemoryUsed = 0;
};
