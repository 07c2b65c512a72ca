// The process-wide list of datasets, through which reports find datasets by
// name across reports. Every dataset enters it at the end of its construction
// and leaves it at the start of its destruction.
#pragma once

#include <QList>
#include <mutex>

class TkboDataSet;

class TkboGlobalDataSetList {
 public:
  // Read and change the list only between Lock and Unlock (or under a
  // Locker). The lock is recursive: freeing a dataset may free others that
  // take it again on the same thread.
  void Lock() { FLock.lock(); }
  void Unlock() { FLock.unlock(); }
  using Locker = std::lock_guard<std::recursive_mutex>;
  std::recursive_mutex& Mutex() { return FLock; }

  int Count() const { return int(FItems.size()); }
  TkboDataSet* Items(int index) const { return FItems.at(index); }
  int IndexOf(const TkboDataSet* dataSet) const { return int(FItems.indexOf(dataSet)); }
  void Add(TkboDataSet* dataSet) { FItems.append(dataSet); }
  void Remove(TkboDataSet* dataSet) { FItems.removeOne(dataSet); }

 private:
  std::recursive_mutex FLock;
  QList<TkboDataSet*> FItems;
};

// The one list; null before the model's start-up and after its shut-down.
TkboGlobalDataSetList* kboGlobalDataSetList();
void kboCreateGlobalDataSetList();
void kboFreeGlobalDataSetList();
