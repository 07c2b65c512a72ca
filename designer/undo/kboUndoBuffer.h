// The designer's undo and redo history as whole snapshots of the report (of
// the page, when one prepared page is designed). The newest undo entry is
// always the state shown: undo loads the one before it, redo its own last.
// Pictures stay in the designer's picture cache; snapshots name them by
// index.
//
// Two limits of our own: a snapshot that cannot be written is not kept,
// and the history is bounded by memory (MemoryLimit bytes over both lists):
// past it the oldest undo entries go first, then the farthest redo
// entries, never the entry shown.
#pragma once

#include <QByteArray>
#include <QList>
#include <cstdint>

class TkboComponent;
class TkboPictureCache;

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

  // Appends a snapshot of Component; one that fails to be written is not
  // kept, and the failure propagates.
  void AddUndo(TkboComponent* component);
  void AddRedo(TkboComponent* component);
  // Loads Component from the entry before the one shown and drops the one
  // shown; nothing with fewer than two entries.
  void GetUndo(TkboComponent* component);
  // Loads Component from the last redo entry and drops it; nothing when
  // there is none.
  void GetRedo(TkboComponent* component);
  // Loads Component from the entry shown, which stays; nothing without one.
  void GetShown(TkboComponent* component);
  // A load that fails propagates with both lists unchanged and Component
  // back at the entry shown.
  void ClearUndo();
  void ClearRedo();
  int UndoCount() const { return int(FUndoList.size()); }
  int RedoCount() const { return int(FRedoList.size()); }

 private:
  void Add(QList<QByteArray>& list, TkboComponent* component);
  void Load(TkboComponent* component, const QByteArray& snapshot);
  void Drop(QList<QByteArray>& list, qsizetype index);
  void Clear(QList<QByteArray>& list);
  void Trim();

  TkboPictureCache* FPictureCache = nullptr;
  QList<QByteArray> FUndoList;  // newest last
  QList<QByteArray> FRedoList;  // newest last
  int64_t FMemoryLimit = DefaultMemoryLimit;
  int64_t FMemoryUsed = 0;
};
